#pragma once

#include <optional>

#include "platform/dispatch/Clock.h"
#include "scene/input/GamepadInput.h"
#include "scene/input/InputMerge.h"
#include "scene/input/KeyboardMouseInput.h"
#include "scene/input/TouchInputSource.h"
#include "world/Autopilot.h"
#include "world/Entities.h"
#include "world/Vec2.h"

namespace qv {

class GameWorld;

// Where the devices aim when the player gives no aim of their own.
struct AimAssist {
    Vec2 direction;   // unit vector from the player to the target
    double distance;  // points

    friend bool operator==(const AimAssist&, const AimAssist&) = default;
};

// The input sources of one run. Either the autopilot plays, or the on-screen controls, the
// game controller and the keyboard and mouse are read in that order and merged.
class InputRouter {
public:
    explicit InputRouter(std::optional<Autopilot> autopilot = std::nullopt, Clock clock = steadySeconds)
        : keyboardMouse(std::move(clock)), autopilot(std::move(autopilot)) {}

    // The run's on-screen controls, when the scene made them; not owned.
    TouchInputSource* touch = nullptr;
    GamepadInput gamepad;
    KeyboardMouseInput keyboardMouse;
    // When set, its record is each step's whole input and no device is read.
    std::optional<Autopilot> autopilot;

    // The range both readers give the auto-aim, in points.
    static constexpr double kAutoAimRange = 640;

    // The nearest live enemy that has finished appearing (the first in the world's order on a
    // tie), or the live boss when it is strictly nearer; nothing when there is no target or it
    // is not strictly between 1 point and `range` away.
    static std::optional<AimAssist> autoAim(const GameWorld& world, double range);
    // Aims the record at the auto-aim target within kAutoAimRange, or clears its aim and aim
    // distance when there is none.
    static void aimAtNearest(InputIntent& input, const GameWorld& world);

    // The record of one world step, gathered in the fixed order: the autopilot's when there
    // is one (with the devices' pause press, see below), otherwise the empty record merged
    // with the on-screen controls (when present), the game controller, then the keyboard and
    // mouse.
    InputIntent intentForStep(const GameWorld& world, const SceneFit& scene);

private:
    // The devices read and merged; with an autopilot only their pause press is used.
    InputIntent devicesIntent(const GameWorld& world, const SceneFit& scene);
};

}  // namespace qv
