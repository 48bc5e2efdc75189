/*
 * Wires one run together: a dungeon generated from the seed, the world around it, and a scene fed
 * by the input router.
 */
#include "app/RunSession.h"

#include "scene/RandomUuid.h"
#include "scene/RouterInput.h"
#include "world/Dungeon.h"

namespace qv {

RunSession::RunSession(RunConfig config, SceneOptions sceneOptions, std::optional<Autopilot> autopilot,
                       SceneServices sceneServices)
    : id(randomUuid()), config(std::move(config)), input(std::make_shared<InputRouter>(std::move(autopilot))) {
    // The parameter `config` has been moved from by now, so the member is read.
    scene = std::make_shared<GameScene>(GameWorld(Dungeon::generate(this->config.seed), this->config),
                                        std::move(sceneOptions), routerInput(input), std::move(sceneServices));
}

}  // namespace qv
