#pragma once

#include <memory>

#include "scene/StepInput.h"
#include "scene/input/InputRouter.h"

namespace qv {

// The scene's step input from a run's input router: the autopilot's record when the router
// has one, otherwise the on-screen controls, the game controller and the keyboard and mouse
// merged in that order, the mouse read against the scene's fit of the world. The scene's
// on-screen controls, when it shows them, are the router's touch source. The scene and
// whoever else holds the router share it.
StepInput routerInput(std::shared_ptr<InputRouter> router);

}  // namespace qv
