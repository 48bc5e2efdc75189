#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/input/GamepadState.h"
#include "world/Entities.h"

namespace qv {

class GameWorld;

// The game controller reader of a run, polled once a world step. The left stick moves (the
// d-pad takes over while the stick rests inside its dead zone); the right stick aims, and for
// the knight and the archer a fully pushed right stick also attacks; the right trigger or X
// attacks, the left trigger or B uses the special, A or the right shoulder dodges, Y or the
// left shoulder drinks a potion, the menu button pauses. Presses are edges against the last
// poll that read a controller.
class GamepadInput {
public:
    // The controller in use now, or none. Set by the host to read the platform's controllers;
    // until then there is never one.
    std::function<std::optional<GamepadState>()> controller = [] { return std::nullopt; };

    // Held special, dodge, potion and pause at the last poll that read a controller.
    std::array<bool, 4> previous{};

    // One step's record; empty (and `previous` kept) when there is no controller.
    InputIntent poll(const GameWorld& world);
};

}  // namespace qv
