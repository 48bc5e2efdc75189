#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "world/Vec2.h"

// Small pure rules of the fight, kept apart from GameWorld so that each can be tested and
// read on its own. Every formula keeps the order of its operations as the game defines it:
// the run must repeat bit for bit.
namespace qv::combat {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// --- Player movement -------------------------------------------------------------------
inline constexpr double kPlayerRadius = 18;
inline constexpr double kRunAccelerationCap = 2400;
inline constexpr double kShieldSpeedFactor = 0.45;
inline constexpr double kMoveDeadZone = 0.12;

inline constexpr double kDodgeSpeed = 560;
inline constexpr double kDodgeDuration = 0.3;
inline constexpr double kDodgeIframes = 0.34;
inline constexpr double kDodgeEndSpeedFactor = 0.6;

// Accelerations (points/s^2) that cap how fast a mover's velocity turns toward its target.
inline constexpr double kEnemyAccelerationCap = 1000;
inline constexpr double kBossAccelerationCap = 600;
inline constexpr double kPickupAccelerationCap = 1800;

// A velocity brought toward `target` by a change of at most `cap` (an acceleration times the
// step): the target itself when the gap is within the cap or too short to have a direction.
inline Vec2 accelerateToward(Vec2 velocity, Vec2 target, double cap) {
    const Vec2 diff = target - velocity;
    const double diffLength = diff.length();
    if (diffLength <= cap || diffLength < 1e-9) return target;
    return velocity + diff * (cap / diffLength);
}

// Dodge cooldown after the loot reduction (which is capped at 0.6 when it is applied).
inline double dodgeCooldown(double reduction) { return 0.7 * (1 - reduction); }

// --- Knight swings ---------------------------------------------------------------------
struct Swing {
    double reach;
    double halfArc;
    double damage;
    double knockback;
    double lunge;
};
inline constexpr Swing kLightSwing{84, 1.1344640137963142, 3, 320, 90};
inline constexpr Swing kHeavySwing{94, 1.3962634015954636, 5, 560, 160};
inline constexpr const Swing& swingFor(std::int64_t comboIndex) {
    return comboIndex == 2 ? kHeavySwing : kLightSwing;
}

// --- Throws ----------------------------------------------------------------------------
struct Throw {
    double rangeWithoutAim;
    double maxRange;
    double flightTime;
    double radius;
    double damage;
    double life;
    double blastRadius;  // before the loot's blast bonus
};
inline constexpr Throw kBombThrow{200, 250, 0.42, 9, 5, 0.47, 74};
inline constexpr Throw kFlaskThrow{170, 230, 0.5, 9, 3.6, 0.55, 86};

// How far a throw goes: a fixed range with no aimed point, otherwise the aimed distance
// held between the shortest throw (80) and the throw's reach.
inline double throwRange(std::optional<double> aimDistance, const Throw& t) {
    if (!aimDistance) return t.rangeWithoutAim;
    if (*aimDistance <= 80) return 80;
    return std::min(*aimDistance, t.maxRange);
}

// Lobbed shots land 12 points inside the room's ring of wall tiles.
inline Vec2 clampThrowTarget(Vec2 p) {
    return {std::min(std::max(p.x, 76.0), 884.0), std::min(std::max(p.y, 76.0), 500.0)};
}

// --- Aim and damage --------------------------------------------------------------------

// The signed angle from the aim to an offset, reduced into [-pi, pi].
inline double angleFromAim(Vec2 offset, Vec2 aim) {
    double delta = std::atan2(offset.y, offset.x) - std::atan2(aim.y, aim.x);
    delta = std::fmod(delta, kTwoPi);
    if (delta > kPi) {
        delta -= kTwoPi;
    } else if (delta < -kPi) {
        delta += kTwoPi;
    }
    return delta;
}

inline bool withinHalfArc(Vec2 offset, Vec2 aim, double halfArc) {
    return std::fabs(angleFromAim(offset, aim)) <= halfArc;
}

// Damage as the player sees it: tenths, rounded half away from zero, never below 1.
inline std::int64_t shownDamage(double damage) {
    const double k = std::round(damage * 10);
    if (!(k >= 1)) return 1;
    if (k >= 9.0e18) return INT64_C(9000000000000000000);
    return static_cast<std::int64_t>(k);
}

// Half-hearts a hostile shot costs: its damage cut toward zero, at least one.
inline std::int64_t shotHalfHearts(double damage) {
    const double whole = std::trunc(damage);
    if (!(whole >= 1)) return 1;
    if (whole >= 9.0e18) return INT64_C(9000000000000000000);
    return static_cast<std::int64_t>(whole);
}

// A turn by theta given by its cosine and sine (counter-clockwise positive).
inline Vec2 turned(Vec2 v, double c, double s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

// The archer's fan: turns of -0.38, -0.19, 0, +0.19, +0.38 rad, most clockwise first.
struct Turn {
    double c;
    double s;
};
inline constexpr Turn kFanTurns[5] = {
    {0.9286646355765102, -0.3709204694129827},
    {0.9820042351172703, -0.18885889497650057},
    {1, 0},
    {0.9820042351172703, 0.18885889497650057},
    {0.9286646355765102, 0.3709204694129827},
};

// A bomb hurts less toward its rim: 60 % at the blast radius and beyond.
inline double blastDamage(double damage, double d, double r) {
    return damage * (1 - 0.4 * std::min(1.0, d / r));
}

// --- Shots, hazards, pickups -----------------------------------------------------------
inline constexpr double kPlayerShotRadius = 14.4;
inline constexpr double kShieldWindow = 1.25;
inline constexpr double kShockwaveBand = 24.799999999999997;
inline constexpr double kPickupRadius = 8;
inline constexpr double kChestReach = 52;
inline constexpr double kBossRadius = 46;

// Rings (shockwave, pulse) grow from nothing to their full size over their life.
inline double ringRadius(double life, double maxLife, double maxRadius) {
    return (1 - life / maxLife) * maxRadius;
}

}  // namespace qv::combat
