#pragma once

#include <functional>

#include "world/Autopilot.h"
#include "world/Entities.h"

namespace qv {

class GameScene;
class GameWorld;

// Where a scene gets the input record of each world step: the run's input router (the
// autopilot when it has one, else the devices merged), or a script in tests. Asked once per
// step, between steps, with the world as it stands.
using StepInput = std::function<InputIntent(const GameWorld& world, GameScene& scene)>;

// The autopilot's record is the step's whole input.
inline StepInput autopilotInput(Autopilot autopilot) {
    return [bot = std::move(autopilot)](const GameWorld& world, GameScene&) mutable { return bot.update(world); };
}

}  // namespace qv
