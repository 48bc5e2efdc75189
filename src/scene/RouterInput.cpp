#include "scene/RouterInput.h"

#include "scene/GameScene.h"
#include "scene/hud/TouchControlsNode.h"

namespace qv {

StepInput routerInput(std::shared_ptr<InputRouter> router) {
    return [router = std::move(router)](const GameWorld& world, GameScene& scene) {
        // The scene's on-screen controls, made at set-up when they are shown, are the
        // router's touch source; the router only points to them while the scene steps.
        router->touch = scene.touchControls.get();
        return router->intentForStep(world, SceneFit{{scene.worldOrigin.x, scene.worldOrigin.y}, scene.fitScale});
    };
}

}  // namespace qv
