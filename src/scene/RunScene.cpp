/*
 * Builds a scene played by the autopilot and drives scenes in fixed frames, to a step count, for a
 * number of frames or through a whole run. The three drivers set the scene up first and then share
 * runOneFrame, so they advance it in the same way.
 */
#include "scene/RunScene.h"

#include <algorithm>
#include <chrono>

#include "platform/dispatch/MainQueue.h"
#include "scene/FXSystem.h"
#include "world/Autopilot.h"
#include "world/Dungeon.h"

namespace qv {

std::shared_ptr<GameScene> makeAutopilotScene(const RunConfig& config, SceneOptions options, SceneServices services) {
    return std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), std::move(options),
                                       autopilotInput(Autopilot::init(Autopilot::Style::normal)), std::move(services));
}

std::int64_t runFramesUntilStep(GameScene& scene, std::int64_t steps, std::int64_t maxFrames) {
    scene.setUp();
    std::int64_t frames = 0;
    // Frames are counted apart from steps, so the loop still ends if the world stops stepping.
    while (scene.stepsSimulated < steps && frames < maxFrames) {
        runOneFrame(scene);
        ++frames;
    }
    return frames;
}

std::int64_t runFrames(GameScene& scene, std::int64_t frames) {
    scene.setUp();
    for (std::int64_t i = 0; i < frames; ++i) runOneFrame(scene);
    return frames;
}

void runOneFrame(GameScene& scene) {
    // Draining first lets pictures finished in the background reach the scene before this frame's
    // tick.
    if (scene.services.queue) scene.services.queue->drain();
    scene.tick(GameScene::kStep);
    scene.advanceParticles(GameScene::kStep);
}

WholeRunTally playWholeRun(GameScene& scene, std::int64_t maxFrames, const std::function<void(GameScene&)>& afterFrame) {
    WholeRunTally tally;
    scene.onRunEnded = [&tally](const RunResult& result) {
        // Each call is counted, but only the first result is kept.
        if (tally.endCallbacks++ == 0) tally.result = result;
    };
    scene.setUp();
    bool extraFrameDone = false;
    while (tally.frames < maxFrames && !extraFrameDone) {
        // Read before the frame runs: if the run ends in frame 10, frame 11 is the first to see it
        // and becomes the extra one.
        const bool endedBefore = scene.hasEnded;
        const auto start = std::chrono::steady_clock::now();
        runOneFrame(scene);
        const auto end = std::chrono::steady_clock::now();
        tally.frameSeconds.push_back(std::chrono::duration<double>(end - start).count());
        ++tally.frames;
        if (scene.hitStop > 0) ++tally.hitStopFrames;
        if (scene.slowMo > 0) ++tally.slowMotionFrames;
        tally.mostEffects = std::max(tally.mostEffects, scene.fx->items().size());
        if (afterFrame) afterFrame(scene);
        extraFrameDone = endedBefore;
    }
    // The callback refers to the local tally, so it must be gone before this function returns.
    scene.onRunEnded = nullptr;
    return tally;
}

}  // namespace qv
