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
#include "platform/canvas/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteNode.h"
#include "scene/SafeInsets.h"
#include "scene/SceneOptions.h"
#include "scene/StepInput.h"
#include "world/Dungeon.h"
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
    GameScene(GameWorld world, SceneOptions options, StepInput input);
    ~GameScene() override;
    GameScene() = delete;

    // ---- Fields, in the order of the run's presentation record ----
    GameWorld world;
    const SceneOptions options;
    StepInput input;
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

    // ---- The frame loop ----
    // Builds the node tree once; later calls do nothing.
    void setUp();
    // Fits the world into the scene's size (after set-up).
    void layout();
    // The per-frame entry with the frame's time in seconds.
    void update(double currentTime) override;
    // One rendered frame with an already measured frame time.
    void tick(double dt);
    void updateShake(double dt);
    void checkRunEnd();

    // ---- Presentation steps, filled in by the room, entity and event presentation ----
    void syncRoom();
    void syncNodes();
    void handleEvents();

    // The most world steps one frame may run at the options' time scale.
    int maxStepsPerFrame() const;

protected:
    void didMoveToView() override;
    void didChangeSize(Size oldSize) override;
};

}  // namespace qv
