#include "scene/RunScene.h"

#include "platform/dispatch/MainQueue.h"
#include "world/Autopilot.h"
#include "world/Dungeon.h"

namespace qv {

std::shared_ptr<GameScene> makeAutopilotScene(const RunConfig& config, SceneOptions options) {
    return std::make_shared<GameScene>(GameWorld(Dungeon::generate(config.seed), config), std::move(options),
                                       autopilotInput(Autopilot::init(Autopilot::Style::normal)));
}

std::int64_t runFramesUntilStep(GameScene& scene, std::int64_t steps, std::int64_t maxFrames) {
    scene.setUp();
    std::int64_t frames = 0;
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
    MainQueue& queue = scene.roomResults ? *scene.roomResults : MainQueue::main();
    queue.drain();
    scene.tick(GameScene::kStep);
    scene.advanceParticles(GameScene::kStep);
}

}  // namespace qv
