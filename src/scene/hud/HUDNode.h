#pragma once

// The heads-up display of a run: hearts, potions and key along the top left, the timer plate
// with the run's title and room in the middle, pause button, score, coins and minimap on the
// right, the boss bar, special meter and control help at the bottom, the banner in the
// middle and three overlays over everything (hurt flash, low-health vignette, dark fade).
//
// It sits at the scene's origin (bottom-left, y up) outside the world node, so it neither
// scrolls, scales nor shakes. It only reads the world. Every element changes only when what
// it shows changes: textures, texts and the minimap picture are reassigned on change only.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/Palette.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/SpriteNode.h"
#include "scene/hud/BannerNode.h"
#include "scene/hud/BossBarNode.h"
#include "scene/hud/HUDInsets.h"
#include "scene/hud/SpecialMeterNode.h"
#include "world/Dungeon.h"
#include "world/GameWorld.h"

namespace qv {

class HUDNode : public Node {
public:
    using Insets = HUDInsets;

    static constexpr int kHearts = 3;
    static constexpr int kMaxFlasks = 6;

    HUDNode(PlayerClass playerClass, std::string runTitle, bool showsTouchControls, std::optional<std::string> hint);

    const PlayerClass playerClass;
    const std::string runTitle;
    const bool showsTouchControls;
    double ui = 1;
    Size size{960, 576};
    Insets insets;
    std::vector<std::shared_ptr<SpriteNode>> hearts;
    std::vector<std::shared_ptr<SpriteNode>> potions;
    std::shared_ptr<SpriteNode> keyIcon;
    std::shared_ptr<SpriteNode> timerPlate;
    std::shared_ptr<LabelNode> timerLabel;
    std::shared_ptr<LabelNode> titleLabel;
    std::shared_ptr<LabelNode> roomLabel;
    std::shared_ptr<LabelNode> scoreLabel;
    std::shared_ptr<LabelNode> scoreCaption;
    std::shared_ptr<SpriteNode> coinIcon;
    std::shared_ptr<LabelNode> coinLabel;
    std::shared_ptr<SpriteNode> pauseButton;
    std::shared_ptr<SpriteNode> minimap;
    std::shared_ptr<BossBarNode> bossBar;
    std::shared_ptr<BannerNode> banner;
    std::shared_ptr<SpecialMeterNode> specialMeter;
    std::shared_ptr<LabelNode> hintLabel;
    std::shared_ptr<SpriteNode> hurtOverlay;
    std::shared_ptr<SpriteNode> lowHealthOverlay;
    std::shared_ptr<SpriteNode> fadeOverlay;
    std::int64_t lastHP = -1;
    std::int64_t lastPotions = -1;
    std::int64_t lastMaxPotions = -1;
    std::optional<bool> lastHasKey;
    std::int64_t lastCoins = -1;
    std::int64_t lastScore = -1;
    double displayedScore = 0;
    std::string lastTimerText;
    std::string minimapSignature;
    double hurtFlash = 0;
    double heartPulse = 0;
    double coinPulse = 0;
    double hintTimer = 0;
    // How many minimap pictures have been drawn (for tests and the lab).
    std::int64_t minimapRedraws = 0;

    void layout(Size sceneSize, Insets safeInsets);
    void update(const GameWorld& world, double dt, double renderTime);
    void showBanner(const std::string& title, const std::optional<std::string>& subtitle, RGB color, double hold);

    // The scale of the in-run interface for a scene size: min(h / 500, w / 900) in 0.72 … 1.45.
    static double uiScale(Size sceneSize);
    // "MM:SS.hh", negative times as zero, every part truncated.
    static std::string formatTime(double seconds);
    // The decimal number with "," between groups of three digits.
    static std::string formatScore(std::int64_t value);
    // "ROOM n · KIND" for a room.
    static std::string roomText(const Room& room);
    // The score the run has earned so far (kills, loot, coins and cleared rooms).
    static std::int64_t liveScore(const GameWorld& world);

    // ---- The minimap ----
    void updateMinimap(const GameWorld& world);
    static std::string minimapSignatureOf(const GameWorld& world);
    static TextureRef minimapTexture(const GameWorld& world, double side);
    static void drawMinimap(Canvas& context, const Dungeon& dungeon, const GameWorld& world, double side, double cell);

private:
    struct Margins {
        double row;
        double left;
        double right;
        double bottom;
    };
    Margins margins() const;
    void placePotions();
    void placeCoinIcon();
    void updateHearts(const GameWorld& world, double dt, double renderTime, bool lowHealth);
    void updatePotions(const Player& player);
    void updateKey(const GameWorld& world, double renderTime);
    void updateScore(const GameWorld& world, double dt);
    void updateCoins(const GameWorld& world, double dt, double renderTime);
    void updateOverlays(const GameWorld& world, double dt, double renderTime, bool lowHealth);
    void updateHint(const Room& room, double dt);
};

}  // namespace qv
