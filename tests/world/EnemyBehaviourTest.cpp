// Enemy behaviour in small fixture rooms: approach, attack and cool-down of each kind, the
// charger's wall and shield stuns, contact pauses, spawn delay, slowing and door cells.

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ArenaFixture.h"

namespace qv {
namespace {

using testing::Arena;
using testing::arenaRoom;
using testing::countEvents;
using testing::lastEvent;
using testing::stepsToExpire;

// Builds a combat room with no pillars. Tests that measure only movement or attacks pass assist =
// true, because a touch then costs no health, sets no contact pause and pushes nobody, as the
// assistRefusesWithoutPause case below shows.
Arena openArena(PlayerClass cls = PlayerClass::knight, bool assist = false) {
    return Arena(arenaRoom(RoomKind::combat), cls, assist);
}

struct ApproachCase {
    std::string name;
    // GoogleTest finds this friend through argument-dependent lookup and prints the case name on a
    // failure; without it the parameter would appear as raw bytes.
    friend void PrintTo(const ApproachCase& c, std::ostream* os) { *os << c.name; }
    EnemyKind kind;
    bool elite;
};

class EnemyApproach : public ::testing::TestWithParam<ApproachCase> {};

// Far from the player every kind closes in, at a velocity that grows no faster than the cap.
TEST_P(EnemyApproach, ClosesInOnADistantPlayerWithinTheAccelerationCap) {
    const ApproachCase& c = GetParam();
    Arena arena = openArena();
    // The two stand 768 apart on one row, so approach shows up purely as growing x and no kind is
    // near enough to begin an attack.
    arena.world.player.pos = {864, 288};
    const std::size_t i = arena.add(c.kind, c.elite, {96, 288});

    arena.enemyStep();
    // Bounds the whole velocity rather than its change, which works because the enemy begins at
    // rest. The 1e-9 absorbs rounding.
    EXPECT_LE(arena.enemy(i).vel.length(), 1000 * kStepDt + 1e-9);

    for (int s = 0; s < 60; ++s) arena.enemyStep();
    const Enemy& e = arena.enemy(i);
    EXPECT_EQ(e.state, EnemyState::idle);
    // Half of speed is the distance covered in half a second at full pace. Asking for no more over
    // these 61 steps leaves room for the ramp-up under the acceleration cap.
    EXPECT_GT(e.pos.x, 96 + 0.5 * e.speed) << "moved toward the player";
    EXPECT_LE(e.vel.length(), e.speed + 1e-9);
    EXPECT_EQ(arena.hostileShots(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyApproach,
                         ::testing::Values(ApproachCase{"chaser", EnemyKind::chaser, false},
                                           ApproachCase{"eliteChaser", EnemyKind::chaser, true},
                                           ApproachCase{"ranged", EnemyKind::ranged, false},
                                           ApproachCase{"charger", EnemyKind::charger, false}),
                         [](const auto& info) { return info.param.name; });

// One attack from the first step in range to the cool-down that follows it.
struct AttackCase {
    std::string name;
    friend void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.name; }
    EnemyKind kind;
    bool elite;
    double startX;           // on the player's row; the player stands at x 400
    EnemyState windupState;  // the state entered on the first step
    double windupTime;
    EnemyState activeState;  // what follows; idle when the attack is a shot
    double activeTime;
    double activeSpeed;      // speed during the active state (0: stands)
    // Zero marks a melee attack. The test branches on this field: a positive count checks the orbs
    // and returns, zero goes on to time the active state.
    std::size_t shots;
    double shotSpeed;
    double cooldownBase;     // attackCooldown on return to idle (ranged: before its random part)
};

class EnemyAttack : public ::testing::TestWithParam<AttackCase> {};

// Drives one enemy through its whole attack and counts steps in each state. The first step must
// enter the windup, the first loop measures the windup, and then either the orbs or a second loop
// over the active state is checked.
TEST_P(EnemyAttack, WindsUpActsAndCoolsDown) {
    const AttackCase& c = GetParam();
    // The elite lunge covers 480 * 0.3 = 144 while the player is only 100 away, so the two meet.
    // Assist keeps that touch from adding a push that would spoil the measured speed.
    Arena arena = openArena(PlayerClass::knight, /*assist=*/true);
    arena.world.player.pos = {400, 288};
    const std::size_t i = arena.add(c.kind, c.elite, {c.startX, 288});

    arena.enemyStep();
    // Stops the test here on failure, since the loop below would otherwise count zero steps and
    // report a misleading windup length.
    ASSERT_EQ(arena.enemy(i).state, c.windupState);
    // Ranged enemies are left out because they brake gradually under the acceleration cap;
    // AimingRangedEnemyComesToRestThroughTheCap covers that.
    if (c.kind != EnemyKind::ranged) {
        EXPECT_EQ(arena.enemy(i).vel, Vec2(0, 0)) << "a winding-up melee enemy stops at once";
    }

    // The windup runs out after its time in whole steps.
    int steps = 0;
    SeededRandom before = arena.world.rng;
    // The limit of 600 turns an enemy stuck in its windup into a failed count instead of an
    // endless loop.
    while (arena.enemy(i).state == c.windupState && steps < 600) {
        // Copied ahead of every step, so when the loop ends this holds the generator as it stood
        // just before the step that fired. The expected cool-down can then replay the same draw.
        before = arena.world.rng;
        arena.enemyStep();
        steps += 1;
    }
    EXPECT_EQ(steps, stepsToExpire(c.windupTime));
    EXPECT_EQ(arena.enemy(i).state, c.activeState);

    if (c.shots > 0) {
        EXPECT_EQ(arena.hostileShots(), c.shots);
        // The event counts attacks, not orbs: the elite volley puts three orbs in the world and
        // still reports one shot.
        EXPECT_EQ(countEvents<event::EnemyShot>(arena.world), 1u);
        for (const Projectile& p : arena.world.projectiles) {
            EXPECT_EQ(p.kind, ProjectileKind::orb);
            EXPECT_DOUBLE_EQ(p.vel.length(), c.shotSpeed);
            EXPECT_EQ(p.radius, 8);
            EXPECT_EQ(p.damage, 1);
            EXPECT_EQ(p.life, 4.5);
        }
        // The cool-down's random part is the generator's next draw at the shot.
        const double expected = c.cooldownBase + 0.6 * before.nextDouble();
        // Exact equality also shows that the firing step does not already count the new cool-down
        // down. With a base of 2.0, a draw of 0.5 gives 2.3.
        EXPECT_EQ(arena.enemy(i).attackCooldown, expected);
        // A shooter is already back in idle, so the melee loop below would measure its idle time
        // instead of an attack.
        return;
    }

    // Melee: the active state runs its time at its speed, its last step included.
    steps = 0;
    while (arena.enemy(i).state == c.activeState && steps < 600) {
        arena.enemyStep();
        steps += 1;
        // The state is read before the step and the speed after it, so the step that switches back
        // to idle is checked too: it must still move at full attack speed.
        EXPECT_NEAR(arena.enemy(i).vel.length(), c.activeSpeed, 1e-9) << "step " << steps;
    }
    EXPECT_EQ(steps, stepsToExpire(c.activeTime));
    EXPECT_EQ(arena.enemy(i).state, EnemyState::idle);
    EXPECT_EQ(arena.enemy(i).attackCooldown, c.cooldownBase);
}

// With the player at x 400, the rows start the elite chaser 100 away, the ranged kinds 200 away
// and the chargers 280 away. Each distance must lie within that kind's attack range, or the first
// step would not begin a windup.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyAttack,
    ::testing::Values(
        AttackCase{"eliteChaserLunge", EnemyKind::chaser, true, 300, EnemyState::windup, 0.38, EnemyState::lunge, 0.3,
                   150 * 3.2, 0, 0, 2.6},
        AttackCase{"rangedShot", EnemyKind::ranged, false, 200, EnemyState::aiming, 0.45, EnemyState::idle, 0, 0, 1, 215,
                   2.0},
        AttackCase{"eliteRangedVolley", EnemyKind::ranged, true, 200, EnemyState::aiming, 0.45, EnemyState::idle, 0, 0, 3,
                   235, 1.5},
        AttackCase{"chargerCharge", EnemyKind::charger, false, 120, EnemyState::windup, 0.7, EnemyState::charging, 1.3, 460,
                   0, 0, 1.6},
        AttackCase{"eliteChargerCharge", EnemyKind::charger, true, 120, EnemyState::windup, 0.55, EnemyState::charging, 1.3,
                   500, 0, 0, 1.6}),
    [](const auto& info) { return info.param.name; });

// Uses the same distance of 100 at which the elite chaser lunges, so the kind's missing attack is
// what keeps it idle, not the range. The assertion inside the loop catches even a windup lasting a
// single step.
TEST(EnemyAttack, PlainChaserNeverWindsUp) {
    Arena arena = openArena(PlayerClass::knight, true);
    arena.world.player.pos = {400, 288};
    const std::size_t i = arena.add(EnemyKind::chaser, false, {300, 288});
    for (int s = 0; s < 120; ++s) {
        arena.enemyStep();
        ASSERT_EQ(arena.enemy(i).state, EnemyState::idle);
    }
}

// In eliteChaserLunge a new elite chaser with a clear view winds up on its first step, so a single
// step is enough here to show that it does not.
TEST(EnemyAttack, EliteChaserNeedsLineOfSight) {
    // A pillar between them hides the player.
    Arena arena(arenaRoom(RoomKind::combat, {{6, 4}}), PlayerClass::knight, true);
    arena.world.player.pos = {480, 288};
    const std::size_t i = arena.add(EnemyKind::chaser, true, {330, 288});
    arena.enemyStep();
    EXPECT_EQ(arena.enemy(i).state, EnemyState::idle);
}

// Checks the angles and starting points of a volley. Shooter and player share a row, so the aimed
// angle is exactly 0 and each orb's own angle equals its turn.
TEST(EnemyAttack, EliteRangedVolleyTurnsOuterShotsBy026) {
    Arena arena = openArena(PlayerClass::knight, true);
    arena.world.player.pos = {500, 288};
    const std::size_t i = arena.add(EnemyKind::ranged, true, {300, 288});
    while (arena.hostileShots() == 0) arena.enemyStep();
    ASSERT_EQ(arena.world.projectiles.size(), 3u);
    // Projectiles are stored in firing order, from the negative turn to the positive one, and the
    // loop matches them by index.
    const double turns[] = {-0.26, 0.0, 0.26};
    for (std::size_t k = 0; k < 3; ++k) {
        const Projectile& p = arena.world.projectiles[k];
        EXPECT_NEAR(std::atan2(p.vel.y, p.vel.x), turns[k], 1e-12);
        // Dividing by the elite shot speed of 235 gives the orb's unit direction. Each orb starts
        // 16 along its own direction, so the outer two begin about 16 * sin(0.26) = 4.1 off the
        // row instead of sharing one point.
        const Vec2 dir = p.vel / 235;
        EXPECT_NEAR(p.pos.x, arena.enemy(i).pos.x + 16 * dir.x, 1e-9);
        EXPECT_NEAR(p.pos.y, arena.enemy(i).pos.y + 16 * dir.y, 1e-9);
    }
}

TEST(EnemyAttack, NewRangedEnemyPicksItsSideWithTwoDrawsOnItsFirstFreeStep) {
    Arena arena = openArena(PlayerClass::knight, true);
    arena.world.player.pos = {560, 288};
    const std::size_t i = arena.add(EnemyKind::ranged, false, {300, 288});
    arena.enemy(i).attackCooldown = 5;  // no aim yet
    // Copied after the enemy is added and before the step, so the two draws below repeat exactly
    // those the step should make.
    SeededRandom expected = arena.world.rng;
    // The timer must be drawn before the sign. Both come from one generator, so swapping these
    // lines would give different values for each.
    const double timer = 1 + 1.2 * expected.nextDouble();
    // A draw of 49 gives +1 and 50 gives -1.
    const double sign = expected.nextInt(100) < 50 ? 1.0 : -1.0;
    arena.enemyStep();
    // The step that sets the timer must not also count it down, hence the comparison with the full
    // drawn value.
    EXPECT_EQ(arena.enemy(i).strafeTimer, timer);
    EXPECT_EQ(arena.enemy(i).strafeSign, sign);
    // Equal generators prove that the step made these two draws and no others; an extra draw would
    // shift every later random result.
    EXPECT_EQ(arena.world.rng, expected);
}

// A charge that meets a wall stuns the charger; an elite one throws a ring of eight orbs.
struct WallCase {
    std::string name;
    friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }
    bool elite;
    double stun;
    std::size_t ring;
};

class ChargerWall : public ::testing::TestWithParam<WallCase> {};

// Lets the charger lock on, moves the player away, then follows the charge into the wall and
// through the stun until the enemy is idle again.
TEST_P(ChargerWall, ChargeIntoWallStuns) {
    const WallCase& c = GetParam();
    Arena arena = openArena(PlayerClass::knight, true);
    arena.world.player.pos = {150, 288};
    const std::size_t i = arena.add(EnemyKind::charger, c.elite, {330, 288});

    while (arena.enemy(i).state != EnemyState::charging) arena.enemyStep();
    EXPECT_EQ(arena.enemy(i).lockedDir, Vec2(-1, 0));
    // Step aside: the charge keeps its locked direction into the west wall.
    arena.world.player.pos = {700, 480};
    // Drops the events of the windup so that the counts below cover only the charge and its
    // impact.
    arena.world.events.clear();
    int steps = 0;
    while (arena.enemy(i).state == EnemyState::charging && steps < 200) {
        arena.enemyStep();
        steps += 1;
    }
    const Enemy& e = arena.enemy(i);
    ASSERT_EQ(e.state, EnemyState::stunned);
    // The impact step leaves the full stun time in place; counting down begins with the following
    // step.
    EXPECT_EQ(e.stateTimer, c.stun);
    // The wall's inner face is at x 64, so a charger touching it has its centre at 64 + radius.
    // The extra 8 allows for stopping slightly short.
    EXPECT_LT(e.pos.x, 64 + e.radius + 8);
    EXPECT_EQ(countEvents<event::ChargerImpact>(arena.world), 1u);
    EXPECT_EQ(countEvents<event::EnemyShot>(arena.world), 0u) << "the ring makes no shot event";
    ASSERT_EQ(arena.world.projectiles.size(), c.ring);
    for (std::size_t k = 0; k < c.ring; ++k) {
        // Orbs are spaced 45 degrees apart starting from east, so k = 2 points along (0, 1) and k
        // = 4 back along (-1, 0).
        const double angle = static_cast<double>(k) * std::numbers::pi * 0.25;
        const Projectile& p = arena.world.projectiles[k];
        EXPECT_EQ(p.vel, Vec2(std::cos(angle), std::sin(angle)) * 200);
        // The ring is centred on where the charger stands after the impact, not on where the step
        // began.
        EXPECT_EQ(p.pos, e.pos + 16 * Vec2(std::cos(angle), std::sin(angle)));
        EXPECT_TRUE(p.hostile);
    }

    // Stunned it stands, then rests 1.2 s before the next windup.
    steps = 0;
    while (arena.enemy(i).state == EnemyState::stunned) {
        arena.enemyStep();
        steps += 1;
        EXPECT_EQ(arena.enemy(i).vel, Vec2(0, 0));
    }
    EXPECT_EQ(steps, stepsToExpire(c.stun));
    // Ending a stun sets 1.2, unlike the 1.6 that follows a charge which runs its full time.
    EXPECT_EQ(arena.enemy(i).attackCooldown, 1.2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChargerWall,
                         ::testing::Values(WallCase{"plain", false, 1.1, 0}, WallCase{"elite", true, 0.8, 8}),
                         [](const auto& info) { return info.param.name; });

// Assist stays off here, so the unchanged health at the end is owed to the shield alone.
TEST(ChargerShield, RaisedShieldStunsTheChargeAndTakesNoDamage) {
    Arena arena = openArena(PlayerClass::knight);
    arena.world.player.pos = {150, 288};
    // The shield faces where the player aims, and the charger comes from the east, so this aim is
    // what makes the block possible.
    arena.world.player.aim = {1, 0};
    arena.world.player.isShielding = true;
    const std::size_t i = arena.add(EnemyKind::charger, false, {330, 288});

    int steps = 0;
    while (countEvents<event::ShieldBlock>(arena.world) == 0 && steps < 300) {
        arena.enemyStep();
        steps += 1;
    }
    const Enemy& e = arena.enemy(i);
    ASSERT_EQ(e.state, EnemyState::stunned);
    // A shield stuns for longer than a wall does: 1.3 against 1.1 for the plain charger.
    EXPECT_EQ(e.stateTimer, 1.3);
    EXPECT_EQ(e.contactCooldown, 0.45);
    // Points from the player to the charger and is taken from their positions after the blocking
    // step. The push and the block position are both compared with it exactly.
    const Vec2 n = (e.pos - arena.world.player.pos).normalized();
    EXPECT_EQ(e.knockback, 460 * n);
    EXPECT_EQ(arena.world.player.hp, 6);
    // The impact comes before the block, which sits on the shield's face.
    ASSERT_GE(arena.world.events.size(), 2u);
    const auto& last = arena.world.events.back();
    ASSERT_TRUE(last.is<event::ShieldBlock>());
    EXPECT_EQ(last.as<event::ShieldBlock>()->pos, arena.world.player.pos + 24 * n);
    EXPECT_TRUE(arena.world.events[arena.world.events.size() - 2].is<event::ChargerImpact>());

    steps = 0;
    while (arena.enemy(i).state == EnemyState::stunned) {
        arena.enemyStep();
        steps += 1;
    }
    // Charger and player may still be close during the stun. The exact count shows that no further
    // block restarts the timer.
    EXPECT_EQ(steps, stepsToExpire(1.3));
}

// One touch of an adjacent enemy: who pays, and how long the enemy waits before the next.
struct ContactCase {
    std::string name;
    friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
    EnemyKind kind;
    bool elite;
    bool shielding;
    Vec2 aim;
    bool assist;
    std::int64_t hpAfter;
    // Zero means that the touch was refused and the enemy need not wait. The test also uses the
    // value 0.45 to recognise a block.
    double contactPause;
    double push;  // knockback on the enemy, away from the player
};

class EnemyContact : public ::testing::TestWithParam<ContactCase> {};

// Makes one touch at a distance of 20, checks its price on both sides, then keeps the enemy there
// to show that the pause holds back a second touch.
TEST_P(EnemyContact, TouchHurtsOrIsBlocked) {
    const ContactCase& c = GetParam();
    Arena arena = openArena(PlayerClass::knight, c.assist);
    arena.world.player.pos = {480, 288};
    arena.world.player.aim = c.aim;
    arena.world.player.isShielding = c.shielding;
    const std::size_t i = arena.add(c.kind, c.elite, {500, 288});
    arena.enemy(i).attackCooldown = 10;  // touch only, no windup

    arena.enemyStep();
    const Enemy& e = arena.enemy(i);
    EXPECT_EQ(arena.world.player.hp, c.hpAfter);
    EXPECT_EQ(e.contactCooldown, c.contactPause);
    const Vec2 n = (e.pos - arena.world.player.pos).normalized();
    EXPECT_NEAR(e.knockback.x, c.push * n.x, 1e-9);
    EXPECT_NEAR(e.knockback.y, c.push * n.y, 1e-9);
    EXPECT_EQ(countEvents<event::ShieldBlock>(arena.world), c.contactPause == 0.45 ? 1u : 0u);

    // Within the pause the enemy stays at the player without touching again.
    arena.world.player.invuln = 0;
    const std::int64_t hp = arena.world.player.hp;
    // Counting from 1 stops the loop one step short of the pause running out, since a touch is
    // allowed again once it has.
    for (int s = 1; s < stepsToExpire(c.contactPause); ++s) {
        // Cleared before every step because invulnerability left from the first hit would hide a
        // second one; only the enemy's own pause may protect the player here.
        arena.world.player.invuln = 0;
        arena.enemyStep();
    }
    EXPECT_EQ(arena.world.player.hp, hp);
}

// Health starts at 6, so 5 is a normal hit and 4 an elite one. The touch comes from the east: an
// aim 1.25 radians (about 72 degrees) off still blocks, while one pointing west does not. A block
// pushes with 460 instead of 200 and halves the pause.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyContact,
    ::testing::Values(
        ContactCase{"chaserHit", EnemyKind::chaser, false, false, {1, 0}, false, 5, 0.9, 200},
        ContactCase{"eliteHitsForTwo", EnemyKind::chaser, true, false, {1, 0}, false, 4, 0.9, 200},
        ContactCase{"shieldFacingBlocks", EnemyKind::chaser, false, true, {1, 0}, false, 6, 0.45, 460},
        ContactCase{"shieldEdgeStillBlocks", EnemyKind::chaser, false, true, {std::cos(1.25), std::sin(1.25)}, false,
                    6, 0.45, 460},
        ContactCase{"shieldTurnedAwayDoesNot", EnemyKind::chaser, false, true, {-1, 0}, false, 5, 0.9, 200},
        ContactCase{"assistRefusesWithoutPause", EnemyKind::chaser, false, false, {1, 0}, true, 6, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(EnemyContactRules, ReachIsMeasuredAfterTheMove) {
    Arena arena = openArena();
    arena.world.player.pos = {480, 288};
    // 31.5 apart before moving, reach 31: the step's movement brings it within reach.
    const std::size_t i = arena.add(EnemyKind::chaser, false, {511.5, 288});
    arena.enemy(i).attackCooldown = 10;
    // Already moving at 128 toward the player, because from rest the acceleration cap would allow
    // only 1000 * kStepDt in this one step, which might not close the missing 0.5.
    arena.enemy(i).vel = {-128, 0};
    arena.enemyStep();
    EXPECT_EQ(arena.world.player.hp, 5);
}

// The two overlap at a distance of 20 throughout. The stun time of 1 has to outlast the 30 steps,
// or the charger would recover and touch.
TEST(EnemyContactRules, StunnedEnemyNeverTouches) {
    Arena arena = openArena();
    arena.world.player.pos = {480, 288};
    const std::size_t i = arena.add(EnemyKind::charger, false, {500, 288});
    arena.enemy(i).state = EnemyState::stunned;
    arena.enemy(i).stateTimer = 1;
    for (int s = 0; s < 30; ++s) arena.enemyStep();
    EXPECT_EQ(arena.world.player.hp, 6);
}

TEST(EnemyContactRules, ChargingChargerHitsForTwo) {
    Arena arena = openArena();
    arena.world.player.pos = {480, 288};
    const std::size_t i = arena.add(EnemyKind::charger, false, {440, 288});
    // Puts the charger straight into its charge. State, timer and locked direction belong
    // together: the timer keeps the charge going and the direction steers it.
    arena.enemy(i).state = EnemyState::charging;
    arena.enemy(i).stateTimer = 1;
    arena.enemy(i).lockedDir = {1, 0};
    arena.enemyStep();
    // Two lost from 6, although this charger is not elite: charging doubles what its touch costs.
    EXPECT_EQ(arena.world.player.hp, 4);
}

TEST(EnemySpawnDelay, WaitingEnemyDoesNothing) {
    Arena arena = openArena();
    arena.world.player.pos = {480, 288};
    const std::size_t waiting = arena.add(EnemyKind::chaser, false, {490, 288});
    arena.enemy(waiting).spawnTimer = 0.5;
    arena.enemy(waiting).hitFlash = 0.1;
    arena.enemyStep();
    const Enemy& w = arena.enemy(waiting);
    EXPECT_EQ(w.pos, Vec2(490, 288));
    // Even the hit flash stands still while the enemy waits; the spawn timer is the one that runs.
    EXPECT_EQ(w.hitFlash, 0.1);
    EXPECT_EQ(w.spawnTimer, 0.5 - kStepDt);
    EXPECT_EQ(w.attackCooldown, 0);
    EXPECT_EQ(arena.world.player.hp, 6);

    // A waiting enemy pushes nobody: an active enemy on top of it is not moved apart.
    Arena second = openArena();
    second.world.player.pos = {864, 480};
    const std::size_t ghost = second.add(EnemyKind::chaser, false, {300, 300});
    const std::size_t walker = second.add(EnemyKind::chaser, false, {305, 300});
    second.enemy(ghost).spawnTimer = 1;
    second.enemy(walker).attackCooldown = 10;
    // A control room with the same walker but no waiting enemy. Equal velocities after one step
    // mean that the waiting one had no influence, without the test having to know the steering
    // formula.
    Arena alone = openArena();
    alone.world.player.pos = {864, 480};
    const std::size_t solo = alone.add(EnemyKind::chaser, false, {305, 300});
    alone.enemy(solo).attackCooldown = 10;
    second.enemyStep();
    alone.enemyStep();
    EXPECT_EQ(second.enemy(walker).vel, alone.enemy(solo).vel);
}

// They begin 10 apart and both walk toward the same player, which draws them together, so reaching
// a distance of 20 needs a push stronger than that pull.
TEST(EnemySeparation, OverlappingEnemiesArePushedApart) {
    Arena arena = openArena();
    arena.world.player.pos = {480, 520};
    const std::size_t a = arena.add(EnemyKind::chaser, false, {400, 200});
    const std::size_t b = arena.add(EnemyKind::chaser, false, {410, 200});
    arena.enemy(a).attackCooldown = 10;
    arena.enemy(b).attackCooldown = 10;
    for (int s = 0; s < 20; ++s) arena.enemyStep();
    EXPECT_GE((arena.enemy(a).pos - arena.enemy(b).pos).length(), 20.0);
}

struct SlowCase {
    std::string name;
    friend void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }
    EnemyKind kind;
    EnemyState state;
    double speedFactor;  // of the direct velocity while slowed
    double direct;
};

class EnemySlow : public ::testing::TestWithParam<SlowCase> {};

// Sets up a lunge or charge by hand with the slow running. The locked direction is (1, 0), so
// vel.x carries the whole speed.
TEST_P(EnemySlow, PoisonSlowsEverythingButACharge) {
    const SlowCase& c = GetParam();
    Arena arena = openArena();
    arena.world.player.pos = {860, 500};
    const std::size_t i = arena.add(c.kind, false, {300, 288});
    Enemy& e = arena.enemy(i);
    e.state = c.state;
    e.stateTimer = 1;
    e.lockedDir = {1, 0};
    e.slowTimer = 2;
    arena.enemyStep();
    // These attacks take on their full speed in one step, bypassing the acceleration cap. A slowed
    // lunge gives 409.6 * 0.55 = 225.28, while the charge keeps its 460.
    EXPECT_DOUBLE_EQ(arena.enemy(i).vel.x, c.direct * c.speedFactor);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemySlow,
                         ::testing::Values(SlowCase{"lunge", EnemyKind::chaser, EnemyState::lunge, 0.55, 128 * 3.2},
                                           SlowCase{"charge", EnemyKind::charger, EnemyState::charging, 1.0, 460}),
                         [](const auto& info) { return info.param.name; });

TEST(EnemyMovement, AimingRangedEnemyComesToRestThroughTheCap) {
    Arena arena = openArena(PlayerClass::knight, true);
    arena.world.player.pos = {600, 288};
    const std::size_t i = arena.add(EnemyKind::ranged, false, {300, 288});
    arena.enemy(i).vel = {0, 90};
    arena.enemyStep();
    ASSERT_EQ(arena.enemy(i).state, EnemyState::aiming);
    // Velocity may change by at most 1000 * kStepDt per step, so an aiming enemy loses that much
    // of its 90 and goes on drifting, unlike a melee enemy in windup.
    EXPECT_NEAR(arena.enemy(i).vel.y, 90 - 1000 * kStepDt, 1e-9);
}

TEST(EnemyMovement, DoorCellsStopEnemiesEvenWhenOpen) {
    Arena arena(arenaRoom(RoomKind::combat, {}, {Direction::west}), PlayerClass::knight, true);
    // Guards the premise: in a locked room the closed door would stop the chaser and the test
    // would prove nothing.
    ASSERT_FALSE(arena.world.combatLocked);
    arena.world.player.pos = {20, 288};  // out through the open west door
    const std::size_t i = arena.add(EnemyKind::chaser, false, {200, 288});
    for (int s = 0; s < 180; ++s) arena.enemyStep();
    // The chaser may come no closer than its radius of 16 to the door cell's inner edge at x 64,
    // even though the player it follows stands beyond it at x 20.
    EXPECT_GE(arena.enemy(i).pos.x, 64 + 16 - 1e-9);
}

TEST(EnemyMovement, SteersAroundAPillarByTheFlowField) {
    // A wall of pillars across column 7 with one gap at the top: the chaser must go round.
    Arena arena(arenaRoom(RoomKind::combat, {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}), PlayerClass::knight,
                true);
    // Both stand at y 160, with pillars on the straight line between them. Walking directly at the
    // player would leave the chaser stuck, far outside the 80 required below.
    arena.world.player.pos = {800, 160};
    const std::size_t i = arena.add(EnemyKind::chaser, false, {300, 160});
    for (int s = 0; s < 600; ++s) arena.enemyStep();
    EXPECT_LT((arena.enemy(i).pos - arena.world.player.pos).length(), 80);
}

// Runs the same mixed fight twice and compares the outcomes exactly. The ranged enemies draw
// random numbers and all four affect one another's movement, so a dependence on anything but the
// seed would soon spread.
TEST(EnemyDeterminism, SameSeedSameMoves) {
    auto run = [] {
        Arena arena = openArena(PlayerClass::knight, true);
        arena.world.player.pos = {480, 288};
        arena.add(EnemyKind::ranged, true, {200, 150});
        arena.add(EnemyKind::ranged, false, {760, 420});
        arena.add(EnemyKind::charger, true, {800, 150});
        arena.add(EnemyKind::chaser, true, {150, 450});
        for (int s = 0; s < 400; ++s) arena.enemyStep();
        return arena;
    };
    Arena a = run();
    Arena b = run();
    ASSERT_EQ(a.world.enemies.size(), b.world.enemies.size());
    for (std::size_t k = 0; k < a.world.enemies.size(); ++k) {
        EXPECT_EQ(a.world.enemies[k].pos, b.world.enemies[k].pos);
    }
    // Catches a run that made a different number of draws even if the positions happen to agree.
    EXPECT_EQ(a.world.rng, b.world.rng);
    EXPECT_EQ(a.world.projectiles.size(), b.world.projectiles.size());
}

}  // namespace
}  // namespace qv
