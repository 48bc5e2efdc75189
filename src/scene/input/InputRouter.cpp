/*
 * Gathers a step's input from the autopilot or the devices, and supplies the auto-aim that the
 * readers fall back on. Reading consumes presses, so `intentForStep` should run once per step.
 * Since `merge` lets a later aim win, the keyboard and mouse have the last word.
 */
#include "scene/input/InputRouter.h"

#include "world/GameWorld.h"

namespace qv {

std::optional<AimAssist> InputRouter::autoAim(const GameWorld& world, double range) {
    const Vec2 p = world.player.pos;
    std::optional<Vec2> target;
    double best = 0;
    for (const Enemy& e : world.enemies) {
        if (!e.alive || e.spawnTimer > 0) continue;
        const double d2 = (e.pos - p).lengthSquared();
        if (!target || d2 < best) {
            target = e.pos;
            best = d2;
        }
    }
    if (world.boss && world.boss->alive) {
        const double d2 = (world.boss->pos - p).lengthSquared();
        if (!target || d2 < best) target = world.boss->pos;
    }
    if (!target) return std::nullopt;
    const Vec2 v = *target - p;
    const double d = v.length();
    // Rejecting distances up to 1 also keeps the division below away from zero; a target at
    // exactly `range` is out of reach.
    if (!(d > 1 && d < range)) return std::nullopt;
    return AimAssist{v / d, d};
}

void InputRouter::aimAtNearest(InputIntent& input, const GameWorld& world) {
    if (const auto assist = autoAim(world, kAutoAimRange)) {
        input.aim = assist->direction;
        input.aimDistance = assist->distance;
    } else {
        // `merge` reads a zero aim as none, so an aim from an earlier source survives.
        input.aim = {};
        input.aimDistance.reset();
    }
}

InputIntent InputRouter::devicesIntent(const GameWorld& world, const SceneFit& scene) {
    InputIntent input;
    if (touch != nullptr) merge(input, touch->sample(world));
    merge(input, gamepad.poll(world));
    merge(input, keyboardMouse.poll(world, scene));
    return input;
}

InputIntent InputRouter::intentForStep(const GameWorld& world, const SceneFit& scene) {
    if (!autopilot) return devicesIntent(world, scene);
    InputIntent input = autopilot->update(world);
    // Pausing is the player's command, not the game's input: whoever plays, the player's
    // devices can pause the run. Nothing else they give reaches the world.
    input.pausePressed = devicesIntent(world, scene).pausePressed || input.pausePressed;
    return input;
}

}  // namespace qv
