/*
 * Turns one controller snapshot into a step's record: movement, held buttons, aim, then press
 * edges. Aim follows the held buttons because they decide whether auto-aim runs, and a hard push
 * of the right stick can still add an attack. `previous` carries held state between polls, so a
 * second poll in the same step would report no new presses.
 */
#include "scene/input/GamepadInput.h"

#include <cmath>

#include "scene/input/InputRouter.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

constexpr double kStickDeadZone = 0.15;
constexpr double kAimThreshold = 0.35;   // the right stick aims beyond this much of its travel
constexpr double kFireThreshold = 0.85;  // and fires beyond this (knight and archer)

}  // namespace

InputIntent GamepadInput::poll(const GameWorld& world) {
    const std::optional<GamepadState> pad = controller ? controller() : std::nullopt;
    if (!pad) return {};
    InputIntent input;

    Vec2 v{pad->leftStick.x, pad->leftStick.y};
    if (v.length() < kStickDeadZone && (std::abs(pad->dpad.x) >= 1e-9 || std::abs(pad->dpad.y) >= 1e-9)) {
        v = Vec2{pad->dpad.x, pad->dpad.y};
    }
    const double m = v.length();
    if (m < kStickDeadZone) {
        input.move = {};
    } else if (m > 1) {
        // A diagonal of (1, 1) has length 1.41 and becomes about (0.71, 0.71), no faster than a
        // straight push; shorter pushes keep their length.
        input.move = v / m;
    } else {
        input.move = v;
    }

    input.attack = pad->rightTrigger || pad->buttonX;
    input.special = pad->leftTrigger || pad->buttonB;

    const Vec2 r{pad->rightStick.x, pad->rightStick.y};
    const double rm = r.length();
    if (rm > kAimThreshold) {
        input.aim = r / rm;
        if (world.player.playerClass != PlayerClass::alchemist && rm > kFireThreshold) input.attack = true;
    } else if (input.attack || input.special) {
        InputRouter::aimAtNearest(input, world);
    }

    const bool dodge = pad->buttonA || pad->rightShoulder;
    const bool potion = pad->buttonY || pad->leftShoulder;
    const bool pause = pad->menu;
    // Must run before `previous` is overwritten below, or no press would register.
    input.specialPressed = input.special && !previous[0];
    input.dodgePressed = dodge && !previous[1];
    input.potionPressed = potion && !previous[2];
    input.pausePressed = pause && !previous[3];
    previous = {input.special, dodge, potion, pause};
    return input;
}

}  // namespace qv
