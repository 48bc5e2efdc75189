#pragma once

// The scene of one run and its frame loop.
//
// Once per rendered frame it turns real time into whole world steps of 1/60 s (with slow
// motion, hit-stop and a cap on the steps of one frame), takes one input record per step,
// steps the world and presents what happened, mirrors the room and the entities into nodes,
// shakes the camera and, once, reports the end of the run. It never changes what a step
// computes: a run played through the scene ends exactly as the same run played headless.
//
// Inside `worldNode` positions are world points (the room is 960 x 576, y up), so entity
// nodes stand at their world positions unchanged; the world node is scaled by `fitScale`
// and placed at `worldOrigin` to fit the scene.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "art/RoomArt.h"
#include "audio/SFX.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Texture.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteNode.h"
#include "scene/SafeInsets.h"
#include "scene/SceneOptions.h"
#include "scene/SceneServices.h"
#include "scene/StepInput.h"
#include "world/Dungeon.h"
#include "world/GameEvent.h"
#include "world/GameWorld.h"
#include "world/RunResult.h"

namespace qv {

class FXSystem;
class HUDNode;
class TouchControlsNode;
class PlayerNode;
class BossNode;
class EnemyNode;
class ProjectileNode;
class PickupNode;
class HazardNode;
// A door sprite of the shown room and the look its texture shows.
struct DoorNodeEntry {
    Door door;
    std::shared_ptr<SpriteNode> node;
    std::optional<RoomArt::DoorLook> look;
};

class GameScene : public Scene {
public:
    // The world's room is 960 x 576 points.
    static constexpr double kWorldWidth = 960;
    static constexpr double kWorldHeight = 576;
    // A frame never counts as more than this much real time.
    static constexpr double kMaxFrameTime = 0.1;
    static constexpr double kStep = 1.0 / 60;
    // Real seconds after the outcome before the run is over.
    static constexpr double kVictoryEndDelay = 2.2;
    static constexpr double kDeathEndDelay = 1.7;
    // Slow motion runs simulated time at this fraction of real time.
    static constexpr double kSlowMotionFactor = 0.35;

    // Gives every field its value; builds no nodes (set-up does).
    GameScene(GameWorld world, SceneOptions options, StepInput input, SceneServices services = {});
    ~GameScene() override;
    GameScene() = delete;

    // ---- Fields, in the order of the run's presentation record ----
    GameWorld world;
    const SceneOptions options;
    StepInput input;
    // The sound player, queue, worker and clock the scene was made with.
    SceneServices services;
    std::function<void(const RunResult&)> onRunEnded;
    std::function<void()> onPauseRequested;
    bool isGamePaused = false;
    SafeInsets safeInsets;
    bool hasEnded = false;
    std::int64_t framesRendered = 0;
    std::int64_t stepsSimulated = 0;
    NodeRef worldNode;
    std::shared_ptr<SpriteNode> backdrop;
    std::shared_ptr<SpriteNode> roomSprite;
    NodeRef doorLayer;
    NodeRef groundLayer;
    NodeRef entityLayer;
    NodeRef projectileLayer;
    NodeRef fxLayer;
    std::shared_ptr<FXSystem> fx;
    std::shared_ptr<HUDNode> hud;
    std::shared_ptr<TouchControlsNode> touchControls;
    std::shared_ptr<PlayerNode> playerNode;
    std::shared_ptr<BossNode> bossNode;
    std::shared_ptr<SpriteNode> chestNode;
    bool chestShownOpen = false;
    std::map<std::int64_t, std::shared_ptr<EnemyNode>> enemyNodes;
    std::map<std::int64_t, std::shared_ptr<ProjectileNode>> projectileNodes;
    std::map<std::int64_t, std::shared_ptr<PickupNode>> pickupNodes;
    std::map<std::int64_t, std::shared_ptr<HazardNode>> hazardNodes;
    std::vector<DoorNodeEntry> doorNodes;
    bool isSetUp = false;
    double fitScale = 1;
    Point worldOrigin;
    std::optional<double> lastUpdateTime;
    double accumulator = 0;
    double renderTime = 0;
    double hitStop = 0;
    double slowMo = 0;
    double trauma = 0;
    std::int64_t shownRoom = -1;
    std::map<std::int64_t, TextureRef> roomTextures;
    std::vector<std::int64_t> roomTextureOrder;
    std::set<std::int64_t> pendingRoomRenders;
    std::map<SFX, double> soundThrottle;
    std::int64_t coinChain = 0;
    double coinChainTimer = 0;
    // Banners the events have shown (for the lab and tests).
    std::int64_t bannersShown = 0;
    // Room pictures drawn while a frame waited for them (for the frame report).
    std::int64_t roomPicturesPaintedNow = 0;

    // ---- The frame loop ----
    // Builds the node tree once; later calls do nothing.
    void setUp();
    // Paused, its particles still and its nodes as in the frame before: the window keeps the
    // picture it shows (a run paused under its menu draws nothing new).
    bool unchangedByLastFrame() const override;
    bool leftSoon() const override { return world.outcome.has_value(); }
    // Fits the world into the scene's size (after set-up).
    void layout();
    // A finger on the window the scene fills, for the on-screen controls: taken (true) only
    // when the scene shows them and the run is neither paused nor over.
    bool handleTouch(const InputEvent& event);
    // The per-frame entry with the frame's time in seconds.
    void update(double currentTime) override;
    // One rendered frame with an already measured frame time.
    void tick(double dt);
    void updateShake(double dt);
    void checkRunEnd();

    // ---- Presentation steps, filled in by the room, entity and event presentation ----
    void syncRoom();
    void syncNodes();
    // Presents every event the world has queued, in order, and empties its list.
    void handleEvents();

    // ---- Event presentation ----
    // Plays an effect unless its throttle (seconds; 0 for none) is still running.
    void playSound(SFX sfx, float volume, double throttle);
    // One floating damage number at a world position (nothing with damage numbers off).
    void showDamageNumber(std::int64_t amount, bool crit, Vec2 position, RGB colour);
    // The banner of a room's first visit.
    void showRoomBanner(RoomKind kind);
    // A coin picked up within this long of the last one climbs the chime's scale.
    static constexpr double kCoinChainWindow = 0.6;

    // ---- Room presentation ----
    // The cached picture of a room, or one drawn at once and cached. None when the picture
    // cannot be drawn: nothing is cached then, so the next request tries again.
    TextureRef roomTexture(std::int64_t index);
    // Stores a room picture, keeping at most `kRoomCacheSize` (never evicting the shown room).
    void cacheRoomTexture(TextureRef texture, std::int64_t index);
    // Starts drawing a room's picture in the background unless it is cached or pending; the
    // result comes back through the main queue.
    void prerenderRoom(std::int64_t index);
    // The "scene-backdrop" picture, 240 x 160 points.
    static void drawBackdrop(Canvas& ctx);
    static constexpr std::size_t kRoomCacheSize = 5;

    // A room picture the main thread needs at once is drawn in this many bands, the
    // services' worker helping.
    static constexpr int kRoomPictureBands = 12;
    // Draws one room picture (RoomArt::floorImage when unset); tests hand in failures.
    std::function<std::optional<Bitmap>(const Room&, double)> roomPainter;

    // The most world steps one frame may run at the options' time scale.
    int maxStepsPerFrame() const;

protected:
    void didMoveToView() override;
    void didChangeSize(Size oldSize) override;

private:
    void present(const GameEvent& event);
    void showBanner(const std::string& title, const std::optional<std::string>& subtitle, RGB colour, double hold);
    void addTrauma(double amount);
    void startHitStop(double seconds);
    void haptic() const;
    void syncDoors();
    std::optional<Bitmap> paintRoomPictureNow(const Room& room, double scale);
    // Background results hold this weakly: a result that comes back after the scene is gone
    // is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Ids seen this frame, emptied between kinds.
    std::set<std::int64_t> seen_;
    // The events being presented; swapped with the world's list so neither allocates anew.
    std::vector<GameEvent> presenting_;
    // Paused updates in a row, and what may change a paused scene from outside (the run
    // emptied as it ends, a room's picture arriving) as the last of them found it.
    struct RestingState {
        std::size_t children = 0;
        const Texture* roomPicture = nullptr;
        friend bool operator==(const RestingState&, const RestingState&) = default;
    };
    RestingState restingState() const;
    int restingUpdates_ = 0;
    bool restingUnchanged_ = false;
    RestingState lastResting_;
};

}  // namespace qv
