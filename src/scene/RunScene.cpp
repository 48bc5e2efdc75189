#include "scene/RunScene.h"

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
        scene.tick(GameScene::kStep);
        scene.advanceParticles(GameScene::kStep);
        ++frames;
    }
    return frames;
}

}  // namespace qv
