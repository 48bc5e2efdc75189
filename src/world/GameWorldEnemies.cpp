// Enemy behaviour: spawn delay, the chaser, ranged and charger behaviours, separation,
// movement, a charger's wall impact and the touch on the player.

#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/CombatRules.h"

namespace qv {

namespace {

// Gives each enemy its turn: timers fall, the behaviour for its kind chooses a velocity, and the
// shared code applies separation, slowing and the acceleration cap before moving it. Wall impact
// and touch are tested after the move, from the new position. The behaviours keep their progress
// in the enemy's state, stateTimer, attackCooldown and lockedDir, passing through a windup or aim
// to the attack and back to idle with a fresh cooldown. When not attacking they mostly approach
// through steerToPlayer.
constexpr double kTwoPi = 2.0 * std::numbers::pi;



}  // namespace

void GameWorld::updateEnemies(double dt) {
    // Bosses summon during their own update, never here, so the list cannot grow under us;
    // still, only the enemies present at the start of the step take a turn.
    const std::size_t count = enemies.size();
    for (std::size_t i = 0; i < count; ++i) {
        Enemy& e = enemies[i];
        if (!e.alive) continue;
        // A spawning enemy only waits. It is also skipped as a neighbour below, so it pushes
        // nobody.
        if (e.spawnTimer > 0) {
            e.spawnTimer -= dt;
            continue;
        }
        e.contactCooldown = std::max(0.0, e.contactCooldown - dt);
        e.hitFlash = std::max(0.0, e.hitFlash - dt);
        e.slowTimer = std::max(0.0, e.slowTimer - dt);
        e.stateTimer -= dt;
        e.attackCooldown -= dt;

        const Vec2 toPlayer = player.pos - e.pos;
        const double distance = toPlayer.length();

        SteerResult steer;
        switch (e.kind) {
        case EnemyKind::chaser: steer = chaserSteer(e, toPlayer, distance); break;
        case EnemyKind::ranged: steer = {rangedSteer(e, toPlayer, distance, dt), true}; break;
        case EnemyKind::charger: steer = chargerSteer(e, toPlayer, distance); break;
        }

        if (!steer.steered) {
            // Direct velocities skip separation and the cap. A slowed enemy keeps 0.55 of its
            // speed, but a charge in progress ignores slowing.
            const double f = e.state == EnemyState::charging ? 1.0 : (e.slowTimer > 0 ? 0.55 : 1.0);
            e.vel = steer.velocity * f;
        } else {
            Vec2 desired = steer.velocity;
            // Each neighbour's push lands on the desired velocity in list order, so later
            // enemies see earlier ones where they already moved this step.
            for (std::size_t j = 0; j < enemies.size(); ++j) {
                if (j == i) continue;
                const Enemy& other = enemies[j];
                if (!other.alive || other.spawnTimer > 0) continue;
                const Vec2 delta = e.pos - other.pos;
                const double d = delta.length();
                const double r = e.radius + other.radius;
                // The push grows with the overlap: two circles of radius 16 whose centres are 24
                // apart overlap by 8, which adds 80 points per second. The 0.01 limit avoids
                // dividing by a distance near zero.
                if (r > d && d > 0.01) desired += ((r - d) * 10) * delta / d;
            }
            const double slow = e.slowTimer > 0 ? 0.55 : 1.0;
            // Slowing scales the wanted velocity, not the current one, so the enemy loses speed
            // gradually under the cap.
            e.vel = combat::accelerateToward(e.vel, desired * slow, combat::kEnemyAccelerationCap * dt);
        }

        const Vec2 start = e.pos;
        const Vec2 displacement = (e.vel + e.knockback) * dt;
        const double planned = displacement.length();
        e.pos = moveCircle(e.pos, e.radius, displacement, SolidRule::fighter);
        const double moved = (e.pos - start).length();

        e.knockback *= std::max(0.0, 1 - 9 * dt);

        // A normal charge step plans about 7.7 points (460 / 60), so moving less than half of that
        // means a wall stopped it.
        if (e.kind == EnemyKind::charger && e.state == EnemyState::charging && planned > 1 &&
            moved < planned * 0.5) {
            chargerImpact(e);
        }

        // Tested after the impact above, so a charger that has just stunned itself on a wall does
        // not also hurt the player.
        if (e.contactCooldown <= 0 && e.state != EnemyState::stunned &&
            (player.pos - e.pos).length() < e.radius + 15) {
            enemyContact(e);
        }
    }
}

// Non-elites only pursue. Elites add a windup of 0.38 s and a lunge of 0.3 s; the states are
// tested before the trigger, so each new state first acts on the following step.
SteerResult GameWorld::chaserSteer(Enemy& e, Vec2 toPlayer, double distance) {
    if (e.state == EnemyState::lunge) {
        if (e.stateTimer <= 0) {
            e.state = EnemyState::idle;
            e.attackCooldown = 2.6;
        }
        // The last lunge step still carries the lunge.
        return {e.speed * 3.2 * e.lockedDir, false};
    }
    if (e.state == EnemyState::windup) {
        if (e.stateTimer <= 0) {
            e.state = EnemyState::lunge;
            e.stateTimer = 0.3;
            // The lunge direction is fixed here, at the end of the windup, so sidestepping during
            // the lunge works.
            e.lockedDir = toPlayer.normalized();
        }
        // A direct zero velocity stops the enemy at once and leaves out its neighbours' pushes.
        return {{0, 0}, false};
    }
    // The sight test comes last, so it runs only when the cheaper conditions hold.
    if (e.elite && e.attackCooldown <= 0 && distance < 230 && hasLineOfSight(e.pos, player.pos)) {
        e.state = EnemyState::windup;
        e.stateTimer = 0.38;
        return {{0, 0}, false};
    }
    // animSeed shifts the phase, so chasers do not sway in unison. The wobble is a quarter of the
    // unit heading, which bends the path by at most about 14.5 degrees, and normalizing keeps the
    // speed unchanged.
    const double a = 4 * e.animSeed + 3 * elapsed;
    const Vec2 wobble = 0.25 * Vec2(std::cos(a), std::sin(a));
    const Vec2 heading = (steerToPlayer(e) + wobble).normalized();
    return {e.speed * heading, true};
}

// The result is always treated as steered, so a zero velocity while aiming means braking under the
// cap, with neighbours still able to push.
Vec2 GameWorld::rangedSteer(Enemy& e, Vec2 toPlayer, double distance, double dt) {
    const Vec2 dir = toPlayer.normalized();
    const Vec2 side{-dir.y, dir.x};

    if (e.state == EnemyState::aiming) {
        if (e.stateTimer > 0) return {0, 0};
        e.state = EnemyState::idle;
        if (e.elite) {
            for (double turn : {-0.26, 0.0, 0.26}) {
                spawnHostileOrb(ProjectileKind::orb, e.pos, dir.rotated(turn), 235);
            }
        } else {
            spawnHostileOrb(ProjectileKind::orb, e.pos, dir, 215);
        }
        events.push_back(event::EnemyShot{e.pos, false});
        const double base = e.elite ? 1.5 : 2.0;
        // The random part gives 2.0 to 2.6 s between shots, or 1.5 to 2.1 s for an elite, so
        // groups drift out of step.
        e.attackCooldown = base + 0.6 * rng.nextDouble();
        return {0, 0};
    }

    if (e.attackCooldown <= 0 && distance < 520 && hasLineOfSight(e.pos, player.pos)) {
        e.state = EnemyState::aiming;
        e.stateTimer = 0.45;
        return {0, 0};
    }

    // Runs only outside aiming. When it expires, the new duration is drawn before the new side.
    e.strafeTimer -= dt;
    if (e.strafeTimer <= 0) {
        e.strafeTimer = 1 + 1.2 * rng.nextDouble();
        e.strafeSign = rng.nextInt(100) < 50 ? 1.0 : -1.0;
    }

    // Below 200 the enemy retreats at a slant; beyond 330, or without sight, it approaches; in
    // between it circles at 0.8 of its speed.
    if (distance < 200) return e.speed * (side * 0.4 * e.strafeSign - dir).normalized();
    if (distance > 330 || !hasLineOfSight(e.pos, player.pos)) return e.speed * steerToPlayer(e);
    return side * (e.strafeSign * e.speed * 0.8);
}

SteerResult GameWorld::chargerSteer(Enemy& e, Vec2 toPlayer, double distance) {
    switch (e.state) {
    case EnemyState::stunned:
        if (e.stateTimer <= 0) {
            e.state = EnemyState::idle;
            e.attackCooldown = 1.2;
        }
        return {{0, 0}, false};
    case EnemyState::charging: {
        // As with the lunge, the step that ends the charge still returns the charge velocity.
        if (e.stateTimer <= 0) {
            e.state = EnemyState::idle;
            e.attackCooldown = 1.6;
        }
        const double chargeSpeed = e.elite ? 500 : 460;
        return {chargeSpeed * e.lockedDir, false};
    }
    case EnemyState::windup:
        // The aim is locked only for the last moment of the windup, so a dodge then still works.
        if (e.stateTimer > 0.22) e.lockedDir = toPlayer.normalized();
        if (e.stateTimer <= 0) {
            e.state = EnemyState::charging;
            e.stateTimer = 1.3;
        }
        return {{0, 0}, false};
    default:
        break;
    }
    // Asked with the charger's own radius, since its whole body must travel the line.
    if (e.attackCooldown <= 0 && distance < 420 && hasClearShot(e.pos, player.pos, e.radius)) {
        e.state = EnemyState::windup;
        e.stateTimer = e.elite ? 0.55 : 0.7;
        e.lockedDir = toPlayer.normalized();
        events.push_back(event::ChargerWindup{e.pos});
        return {{0, 0}, false};
    }
    return {e.speed * steerToPlayer(e), true};
}

void GameWorld::chargerImpact(Enemy& e) {
    e.state = EnemyState::stunned;
    e.stateTimer = e.elite ? 0.8 : 1.1;
    events.push_back(event::ChargerImpact{e.pos});
    // Only elites send out the eight orbs, 45 degrees apart.
    if (!e.elite) return;
    for (int k = 0; k < 8; ++k) {
        const double angle = k * std::numbers::pi * 0.25;
        spawnHostileOrb(ProjectileKind::orb, e.pos, Vec2(std::cos(angle), std::sin(angle)), 200);
    }
}

// Settles a touch: a raised shield facing the enemy repels it, otherwise the player is hit. The
// vector n points from the player to the enemy.
void GameWorld::enemyContact(Enemy& e) {
    const Vec2 n = (e.pos - player.pos).normalized();
    if (player.isShielding) {
        // The raw difference can exceed half a turn. For angles 3.0 and -3.0 it is 6.0, which the
        // correction folds to about -0.28, so the shield does cover that enemy.
        double delta = std::fmod(std::atan2(n.y, n.x) - std::atan2(player.aim.y, player.aim.x), kTwoPi);
        if (delta > std::numbers::pi) {
            delta -= kTwoPi;
        } else if (delta < -std::numbers::pi) {
            delta += kTwoPi;
        }
        // The shield covers 1.3 radians, about 74 degrees, to either side of the aim.
        if (std::abs(delta) < 1.3) {
            e.knockback += 460 * n;
            e.contactCooldown = 0.45;
            if (e.kind == EnemyKind::charger && e.state == EnemyState::charging) {
                // Set here without chargerImpact, so a blocked elite charger releases no orbs and
                // is stunned for 1.3 s.
                e.state = EnemyState::stunned;
                e.stateTimer = 1.3;
                events.push_back(event::ChargerImpact{e.pos});
            }
            events.push_back(event::ShieldBlock{player.pos + 24 * n});
            return;
        }
    }
    const bool charging = e.kind == EnemyKind::charger && e.state == EnemyState::charging;
    const std::int64_t amount = charging ? 2 : (e.elite ? 2 : 1);
    // Cooldown and recoil apply only when damage was really taken; a refused hit may be tried
    // again on the next step.
    if (damagePlayer(amount, e.pos)) {
        e.contactCooldown = 0.9;
        e.knockback += 200 * n;
    }
}

// Returns a unit direction: straight at the player when the way is clear for this radius,
// otherwise toward the centre of the next flow field cell. If the field offers no step, the player
// remains the target.
Vec2 GameWorld::steerToPlayer(const Enemy& e) const {
    Vec2 target = player.pos;
    if (!hasClearShot(e.pos, player.pos, e.radius)) {
        const TileCoord cell = cellOf(e.pos);
        if (const auto next = flow.nextStep(cell.x, cell.y)) target = cellCentre(next->x, next->y);
    }
    return (target - e.pos).normalized();
}

}  // namespace qv
