#include "scene/RouterInput.h"

#include "scene/GameScene.h"

namespace qv {

StepInput routerInput(std::shared_ptr<InputRouter> router) {
    return [router = std::move(router)](const GameWorld& world, GameScene& scene) {
        return router->intentForStep(world, SceneFit{{scene.worldOrigin.x, scene.worldOrigin.y}, scene.fitScale});
    };
}

}  // namespace qv
