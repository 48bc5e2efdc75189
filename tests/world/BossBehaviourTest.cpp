// The Prism Warden in a fixture boss room: introduction, attack pattern, ring angles, spiral
// timing, dash stun, phase changes, summons, contact and defeat.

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
using testing::stepsToExpire;

constexpr double kPi = std::numbers::pi;

// The boss room with the player out of the boss's reach; assist keeps the player alive.
Arena bossArena(bool assist = true) {
    // The archer is used throughout. Tests that measure damage to the player pass false for
    // assist.
    Arena arena(arenaRoom(RoomKind::boss), PlayerClass::archer, assist);
    arena.world.player.pos = {480, 96};
    return arena;
}

// The reference points into the arena's own world, so it lasts only as long as that arena, and the
// world must hold a boss.
Boss& theBoss(Arena& arena) { return *arena.world.boss; }

// A boss at the given phase standing idle and about to choose its attack number `index`.
Arena bossReadyToAttack(std::int64_t phase, std::int64_t index) {
    // The index counts into the attack pattern of the given phase. With the cooldown at 0 the very
    // next boss step makes the choice. Both introduction timers are out of the way: the state is
    // idle and the world's timer is 0.
    Arena arena = bossArena();
    Boss& b = theBoss(arena);
    b.phase = phase;
    b.state = BossState::idle;
    b.attackCooldown = 0;
    b.patternIndex = index;
    arena.world.bossIntroTimer = 0;
    return arena;
}

// Runs the boss's update alone, without the input and the rest of a full world step. Tests that
// need the room timer or flying arrows call step() instead.
void bossStep(Arena& arena) { arena.world.updateBoss(kStepDt); }

// Lists the living boss orbs in the order they were fired. The pointers lead into the world's
// projectile list, so take a fresh list after any step or clear rather than keeping an old one.
std::vector<const Projectile*> bossOrbs(const GameWorld& world) {
    std::vector<const Projectile*> out;
    for (const Projectile& p : world.projectiles) {
        if (p.alive && p.kind == ProjectileKind::bossOrb) out.push_back(&p);
    }
    return out;
}

// The orbs of one ring, fired from `centre` with `count` orbs at `speed` from `a0`.
void expectRing(const std::vector<const Projectile*>& orbs, std::size_t first, std::int64_t count, double speed,
                double a0, Vec2 centre) {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_GE(orbs.size(), first + static_cast<std::size_t>(count));
    for (std::int64_t c = 0; c < count; ++c) {
        // With 16 orbs the spacing is 2π/16, so orb 4 flies a quarter turn from `a0`. The results
        // are compared for exact equality, so the order of operations matters: a rearranged
        // formula may round differently in the last bit and fail.
        const double angle = (static_cast<double>(2 * c) * kPi) / static_cast<double>(count) + a0;
        const Vec2 dir(std::cos(angle), std::sin(angle));
        const Projectile& p = *orbs[first + static_cast<std::size_t>(c)];
        EXPECT_EQ(p.vel, dir * speed) << "orb " << c;
        // Each orb starts 16 out from the centre along its own direction, so this holds only right
        // after the ring is fired, before the orbs or the boss move on.
        EXPECT_EQ(p.pos, centre + 16 * dir) << "orb " << c;
        EXPECT_TRUE(p.hostile);
        EXPECT_EQ(p.radius, 9);
        EXPECT_EQ(p.damage, 1);
        EXPECT_EQ(p.life, 4.5);
    }
}

TEST(BossIntro, WaitsForTheRoomTimerThenBurstsAfterPointEight) {
    Arena arena = bossArena();
    ASSERT_TRUE(arena.world.boss);
    EXPECT_EQ(theBoss(arena).state, BossState::intro);
    // If the boss's own timer decided, this value would end the introduction on the first step and
    // the count below would fall far short.
    theBoss(arena).stateTimer = -5;  // its own timer plays no part

    int steps = 0;
    while (theBoss(arena).state == BossState::intro && steps < 1000) {
        arena.world.step(InputIntent{});
        steps += 1;
    }
    // The expected count comes from the same repeated subtraction of the step time, so rounding in
    // the timer can't put the two one step apart.
    EXPECT_EQ(steps, stepsToExpire(2.2));
    EXPECT_EQ(theBoss(arena).state, BossState::idle);
    EXPECT_EQ(theBoss(arena).attackCooldown, 0.8);
    EXPECT_TRUE(bossOrbs(arena.world).empty());

    steps = 0;
    while (theBoss(arena).state == BossState::idle && steps < 1000) {
        arena.world.step(InputIntent{});
        steps += 1;
    }
    EXPECT_EQ(steps, stepsToExpire(0.8));
    EXPECT_EQ(theBoss(arena).state, BossState::burst);
    // The index moves on when an attack is chosen, not when it ends.
    EXPECT_EQ(theBoss(arena).patternIndex, 1);
}

TEST(BossIntro, NoContactDamageDuringTheIntro) {
    Arena arena = bossArena(false);
    // Standing right on the boss with assist off, the player would lose health on this step if
    // contact counted. The running room timer keeps the introduction from ending meanwhile.
    arena.world.player.pos = theBoss(arena).pos;
    arena.world.bossIntroTimer = 1;
    bossStep(arena);
    EXPECT_EQ(arena.world.player.hp, 6);
}

TEST(BossPattern, PhaseOneAlternatesBurstsAndTripletsTurningEachBurst) {
    Arena arena = bossReadyToAttack(1, 0);
    const Vec2 centre = theBoss(arena).pos;
    arena.world.player.pos = centre + Vec2(0, -200);  // between back-off and approach: circles slowly

    // Burst: the ring comes when its 0.35 s are up, from angle 0.
    bossStep(arena);
    // The step that chooses the attack only starts its wind-up; no shot is announced yet.
    ASSERT_EQ(theBoss(arena).state, BossState::burst);
    EXPECT_EQ(countEvents<event::EnemyShot>(arena.world), 0u);
    for (int s = 0; s < stepsToExpire(0.35); ++s) bossStep(arena);
    EXPECT_EQ(theBoss(arena).state, BossState::idle);
    EXPECT_EQ(theBoss(arena).attackCooldown, 1.4);
    // The boss drifts during the wind-up, so the ring is measured from where it stands now, not
    // from `centre`.
    expectRing(bossOrbs(arena.world), 0, 16, 200, 0, theBoss(arena).pos);
    // The ring just fired used angle 0; this is the start angle kept for the next one.
    EXPECT_EQ(theBoss(arena).spiralAngle, 0.2);

    // Triplet: three volleys of three, each volley one shot event.
    arena.world.projectiles.clear();
    arena.world.events.clear();
    // Skips the wait between attacks. The projectiles and events were cleared so that the counts
    // below belong to the triplet alone.
    theBoss(arena).attackCooldown = 0;
    bossStep(arena);
    ASSERT_EQ(theBoss(arena).state, BossState::triplet);
    EXPECT_EQ(theBoss(arena).burstsLeft, 3);
    int steps = 0;
    while (theBoss(arena).state == BossState::triplet && steps < 600) {
        bossStep(arena);
        steps += 1;
    }
    // Each wait is rounded up to whole steps by itself, so the waits must be added as step counts.
    // 0.32 s is 19.2 steps and takes 20, so two take 40; a single wait of 0.64 s would take only
    // 39.
    EXPECT_EQ(steps, stepsToExpire(0.3) + 2 * stepsToExpire(0.32));
    EXPECT_EQ(bossOrbs(arena.world).size(), 9u);
    EXPECT_EQ(countEvents<event::EnemyShot>(arena.world), 3u);
    EXPECT_EQ(theBoss(arena).attackCooldown, 1.1);
    // The length is computed back from a scaled direction, so it may be off in the last bits,
    // which this comparison allows.
    for (const Projectile* p : bossOrbs(arena.world)) EXPECT_DOUBLE_EQ(p->vel.length(), 260);

    // The next burst starts 0.2 rad further round (at rest, so the ring's centre stays put).
    arena.world.projectiles.clear();
    theBoss(arena).attackCooldown = 0;
    theBoss(arena).vel = {0, 0};
    bossStep(arena);
    ASSERT_EQ(theBoss(arena).state, BossState::burst);
    for (int s = 0; s < stepsToExpire(0.35); ++s) bossStep(arena);
    // The start angle is still 0.2, so the triplet in between did not turn it.
    expectRing(bossOrbs(arena.world), 0, 16, 200, 0.2, theBoss(arena).pos);
}

TEST(BossPattern, TripletVolleyTurnsBy016AroundTheAim) {
    Arena arena = bossReadyToAttack(1, 1);
    arena.world.player.pos = theBoss(arena).pos + Vec2(0, -200);
    bossStep(arena);
    ASSERT_EQ(theBoss(arena).state, BossState::triplet);
    Vec2 firedFrom = theBoss(arena).pos;
    while (bossOrbs(arena.world).empty()) {
        // The boss also moves during the step in which it fires, and the volley is aimed from
        // where it stood before that move. So the position is noted ahead of each step, and the
        // last one noted is the one that counts.
        firedFrom = theBoss(arena).pos;
        bossStep(arena);
    }
    const auto orbs = bossOrbs(arena.world);
    ASSERT_EQ(orbs.size(), 3u);
    const Vec2 aim = (arena.world.player.pos - firedFrom).normalized();
    // The player is above the boss, so the base angle is near -π/2, far from the jump of atan2 at
    // ±π, and the angles can be compared without wrapping.
    const double base = std::atan2(aim.y, aim.x);
    const double turns[] = {-0.16, 0.0, 0.16};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(std::atan2(orbs[k]->vel.y, orbs[k]->vel.x), base + turns[k], 1e-9);
    }
}

TEST(BossPattern, EachChoiceDrawsTheSideFromTheWorldGenerator) {
    Arena arena = bossReadyToAttack(1, 0);
    // Copied before the step, then advanced by the one draw a choice should take. If the step took
    // any other draw, the final comparison of the generators would fail.
    SeededRandom expected = arena.world.rng;
    const double sign = expected.nextInt(100) < 50 ? 1.0 : -1.0;
    bossStep(arena);
    EXPECT_EQ(theBoss(arena).strafeSign, sign);
    EXPECT_EQ(arena.world.rng, expected);
}

// The order lists more attacks than the cycle is long, so it also covers the return to the start:
// phases 2 and 3 have five attacks each, and the sixth entry repeats the first.
struct PatternCase {
    std::int64_t phase;
    std::vector<BossState> order;
};

TEST(BossPattern, EachPhaseCyclesItsPattern) {
    const PatternCase cases[] = {
        {1, {BossState::burst, BossState::triplet, BossState::burst, BossState::triplet, BossState::burst}},
        {2,
         {BossState::spiral, BossState::dashWindup, BossState::summon, BossState::triplet, BossState::burst,
          BossState::spiral}},
        {3,
         {BossState::slamWindup, BossState::doubleSpiral, BossState::dashWindup, BossState::burst, BossState::summon,
          BossState::slamWindup}},
    };
    for (const PatternCase& c : cases) {
        Arena arena = bossReadyToAttack(c.phase, 0);
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            // Putting the boss back to idle with no cooldown cuts the attack just begun short, so
            // each step starts the next one. The pattern index is left alone and carries the
            // sequence.
            Boss& b = theBoss(arena);
            b.state = BossState::idle;
            b.attackCooldown = 0;
            arena.world.updateBoss(kStepDt);
            EXPECT_EQ(theBoss(arena).state, c.order[k]) << "phase " << c.phase << " attack " << k;
        }
    }
}

// Spirals emit on whole steps: the interval is set, not added.
struct SpiralCase {
    std::string name;
    // Makes the test framework print the case by its name.
    friend void PrintTo(const SpiralCase& c, std::ostream* os) { *os << c.name; }
    std::int64_t phase;
    std::int64_t patternIndex;
    // Steps from one emission to the next: 6 in phase 2, 5 in phase 3.
    int everyNthStep;
    // Orbs per emission. A second arm points the opposite way from the first.
    std::size_t arms;
};

class BossSpiral : public ::testing::TestWithParam<SpiralCase> {};

TEST_P(BossSpiral, EmitsOnAFixedStepRhythm) {
    const SpiralCase& c = GetParam();
    Arena arena = bossReadyToAttack(c.phase, c.patternIndex);
    bossStep(arena);
    ASSERT_TRUE(theBoss(arena).state == BossState::spiral || theBoss(arena).state == BossState::doubleSpiral);
    EXPECT_TRUE(bossOrbs(arena.world).empty()) << "nothing on the step the spiral begins";

    std::vector<int> emissionSteps;
    std::size_t seen = 0;
    double angle = 0;
    // Step 1 is the first after the one that began the spiral. The limit of 400 keeps a spiral
    // that never ends from hanging the test.
    for (int s = 1; theBoss(arena).state != BossState::idle && s < 400; ++s) {
        bossStep(arena);
        const auto orbs = bossOrbs(arena.world);
        if (orbs.size() == seen) continue;
        // A step that adds orbs must add exactly one per arm. The running total works because
        // stepping the boss alone leaves the earlier orbs in the list.
        ASSERT_EQ(orbs.size(), seen + c.arms);
        for (std::size_t arm = 0; arm < c.arms; ++arm) {
            const double a = angle + static_cast<double>(arm) * kPi;
            EXPECT_EQ(orbs[seen + arm]->vel, Vec2(std::cos(a), std::sin(a)) * 185);
        }
        // Summed up turn by turn rather than multiplied out, since the velocities are compared
        // exactly and the two ways may round differently.
        angle += 0.33;
        seen = orbs.size();
        emissionSteps.push_back(s);
    }
    // At least three emissions, so that two or more intervals are really compared below.
    ASSERT_GE(emissionSteps.size(), 3u);
    EXPECT_EQ(emissionSteps[0], 1);
    for (std::size_t k = 1; k < emissionSteps.size(); ++k) {
        EXPECT_EQ(emissionSteps[k] - emissionSteps[k - 1], c.everyNthStep);
    }
    EXPECT_EQ(theBoss(arena).attackCooldown, 1.2);
    // Spirals fire without shot events, unlike the triplet, whose volleys announce themselves.
    EXPECT_EQ(countEvents<event::EnemyShot>(arena.world), 0u);
}

INSTANTIATE_TEST_SUITE_P(Phases, BossSpiral,
                         ::testing::Values(SpiralCase{"phase2Spiral", 2, 0, 6, 1},
                                           SpiralCase{"phase3DoubleSpiral", 3, 1, 5, 2}),
                         [](const auto& info) { return info.param.name; });

// A dash into a wall stuns the boss for 0.7 s; from phase 2 on it also throws a ring of ten.
struct DashCase {
    std::string name;
    friend void PrintTo(const DashCase& c, std::ostream* os) { *os << c.name; }
    std::int64_t phase;
    // Orbs expected from the impact; 0 means that no ring is thrown.
    std::int64_t ring;
};

class BossDash : public ::testing::TestWithParam<DashCase> {};

TEST_P(BossDash, DashIntoWallStuns) {
    const DashCase& c = GetParam();
    // The index of the dash in each phase's pattern: 1 in phase 2 and 2 in phase 3. Phase 1 is
    // started by hand below, so its 0 has no effect.
    Arena arena = bossReadyToAttack(c.phase, c.phase == 1 ? 0 : (c.phase == 2 ? 1 : 2));
    Boss& b = theBoss(arena);
    b.pos = {300, 288};
    // The player stands to the left of the boss, so the chosen dash heads for the left wall.
    arena.world.player.pos = {150, 288};
    if (c.phase == 1) {
        // Phase 1 has no dash in its pattern: start one by hand.
        b.state = BossState::dashWindup;
        b.stateTimer = 0.7;
        b.dashDir = {-1, 0};
    } else {
        bossStep(arena);
        ASSERT_EQ(theBoss(arena).state, BossState::dashWindup);
    }
    int steps = 0;
    while (theBoss(arena).state == BossState::dashWindup && steps < 200) {
        bossStep(arena);
        steps += 1;
    }
    ASSERT_EQ(theBoss(arena).state, BossState::dashing);
    EXPECT_EQ(countEvents<event::BossDash>(arena.world), 1u);
    EXPECT_NE(theBoss(arena).vel.length(), 540.0) << "the dash speed applies from the next step";
    arena.world.player.pos = {800, 500};  // out of the way

    const double dashSpeed = c.phase >= 3 ? 600 : 540;
    steps = 0;
    while (theBoss(arena).state == BossState::dashing && steps < 200) {
        bossStep(arena);
        steps += 1;
        // Checked only while the dash goes on, because the step that meets the wall ends in the
        // stunned state.
        if (theBoss(arena).state == BossState::dashing) {
            EXPECT_EQ(theBoss(arena).vel.length(), dashSpeed);
        }
    }
    const Boss& after = theBoss(arena);
    ASSERT_EQ(after.state, BossState::stunned);
    EXPECT_EQ(after.stateTimer, 0.7);
    EXPECT_LT(after.pos.x, 64 + 46 + 12);
    EXPECT_EQ(countEvents<event::ChargerImpact>(arena.world), 1u);
    const auto orbs = bossOrbs(arena.world);
    ASSERT_EQ(orbs.size(), static_cast<std::size_t>(c.ring));
    // The ring spreads from where the boss came to rest, at 170, slower than the 200 of a burst.
    if (c.ring > 0) expectRing(orbs, 0, c.ring, 170, 0, after.pos);

    steps = 0;
    while (theBoss(arena).state == BossState::stunned && steps < 200) {
        bossStep(arena);
        steps += 1;
    }
    EXPECT_EQ(steps, stepsToExpire(0.7));
    // Coming out of the stun the boss waits 0.6 s, less than the 0.9 s after a dash that ends in
    // the open.
    EXPECT_EQ(theBoss(arena).attackCooldown, 0.6);
}

INSTANTIATE_TEST_SUITE_P(Phases, BossDash,
                         ::testing::Values(DashCase{"phase1", 1, 0}, DashCase{"phase2", 2, 10},
                                           DashCase{"phase3", 3, 10}),
                         [](const auto& info) { return info.param.name; });

TEST(BossDashEnd, LastDashStepStillMovesAtDashSpeed) {
    Arena arena = bossReadyToAttack(2, 1);
    Boss& b = theBoss(arena);
    b.state = BossState::dashing;
    // Half a step of time left means that the timer runs out during this step, yet the boss still
    // covers a full step: 540 / 60 = 9 units. The velocity isn't cleared on the way out either.
    b.stateTimer = kStepDt / 2;  // ends in the next step
    b.dashDir = {1, 0};
    b.vel = {540, 0};
    const Vec2 before = b.pos;
    bossStep(arena);
    EXPECT_EQ(theBoss(arena).state, BossState::idle);
    EXPECT_EQ(theBoss(arena).attackCooldown, 0.9);
    EXPECT_EQ(theBoss(arena).vel, Vec2(540, 0));
    EXPECT_NEAR(theBoss(arena).pos.x - before.x, 540 * kStepDt, 1e-9);
}

TEST(BossPhase, OneHitThatSkipsAPhaseGivesOneEvent) {
    // The index starts at 2, so that its reset to 0 by the phase change can be seen.
    Arena arena = bossReadyToAttack(1, 2);
    GameWorld& w = arena.world;
    Boss& b = theBoss(arena);
    // A hostile orb and one of the player's arrows in flight.
    Projectile orb;
    orb.id = w.newEntityID();
    orb.kind = ProjectileKind::bossOrb;
    orb.hostile = true;
    w.projectiles.push_back(orb);
    Projectile arrow;
    arrow.id = w.newEntityID();
    arrow.kind = ProjectileKind::arrow;
    w.projectiles.push_back(arrow);
    // Straight above the boss, with no knockback left over, so the push from the shift must come
    // out as exactly (0, -300).
    w.player.pos = b.pos + Vec2(0, -150);
    w.player.knockback = {0, 0};

    b.hp = 50;  // from above two thirds to below one third in one go
    // Called directly, so no time passes and the timers still hold their full 1.4 s.
    w.updateBossPhase();
    EXPECT_EQ(b.phase, 3);
    EXPECT_EQ(b.state, BossState::phaseShift);
    EXPECT_EQ(b.stateTimer, 1.4);
    EXPECT_EQ(b.invuln, 1.4);
    EXPECT_EQ(b.patternIndex, 0);
    EXPECT_EQ(w.stats.bossPhaseReached, 3);
    ASSERT_EQ(countEvents<event::BossPhase>(w), 1u);
    EXPECT_EQ(testing::lastEvent<event::BossPhase>(w)->phase, 3);
    // The shift removes hostile shots in flight but leaves the player's arrow alone.
    EXPECT_FALSE(w.projectiles[0].alive);
    EXPECT_TRUE(w.projectiles[1].alive);
    ASSERT_EQ(w.hazards.size(), 1u);
    EXPECT_EQ(w.hazards[0].kind, HazardKind::pulse);
    EXPECT_EQ(w.hazards[0].maxRadius, 360);
    // The pulse is not a hostile hazard; the push on the player is a separate effect, checked
    // next.
    EXPECT_FALSE(w.hazards[0].hostile);
    EXPECT_EQ(w.player.knockback, Vec2(0, -300));

    // Lower still: the phase never moves again, and never down.
    b.hp = 10;
    w.updateBossPhase();
    // By health alone 160 would be phase 1 again, but a phase once reached is kept.
    b.hp = 160;
    w.updateBossPhase();
    EXPECT_EQ(b.phase, 3);
    EXPECT_EQ(countEvents<event::BossPhase>(w), 1u);
}

TEST(BossPhase, HeavyHitThroughTheCombatRuleSkipsToPhaseThree) {
    Arena arena = bossReadyToAttack(1, 0);
    theBoss(arena).hp = 120;
    // The phase check is part of dealing the damage: no step runs here, yet 120 - 70 = 50 brings
    // phase 3 at once.
    arena.world.damageBoss(false, 70, {0, 1});
    EXPECT_EQ(theBoss(arena).hp, 50);
    EXPECT_EQ(theBoss(arena).phase, 3);
    EXPECT_EQ(countEvents<event::BossPhase>(arena.world), 1u);
    // The shift's invulnerability refuses the next hit outright.
    arena.world.damageBoss(false, 70, {0, 1});
    EXPECT_EQ(theBoss(arena).hp, 50);
    EXPECT_EQ(countEvents<event::BossPhase>(arena.world), 1u);
}

TEST(BossPhase, ThresholdsAreStrictAboveTwoThirdsAndOneThird) {
    struct Row {
        double hp;
        std::int64_t phase;
    };
    // The limits themselves belong to the later phase: 113 is still phase 1 but 112 is phase 2,
    // and 57 is still phase 2 but 56 is phase 3. The last row covers a hit that took the health
    // below zero.
    const Row rows[] = {{170, 1}, {113, 1}, {112, 2}, {57, 2}, {56, 3}, {-1, 3}};
    for (const Row& r : rows) {
        // A new arena for each row, because the phase can't go back down within one.
        Arena arena = bossReadyToAttack(1, 0);
        theBoss(arena).hp = r.hp;
        arena.world.updateBossPhase();
        EXPECT_EQ(theBoss(arena).phase, r.phase) << r.hp;
    }
}

// Never more than four minions alive: the summon fills up to four, at most 2 (phase 3: 3) at a time.
struct SummonCase {
    std::int64_t phase;
    int liveMinions;
    std::size_t summoned;
};

TEST(BossSummon, NeverMoreThanFourMinionsAlive) {
    // The number that comes is the smaller of the free places and the phase's limit. In phase 3
    // with two alive, 4 - 2 = 2 come although 3 would be allowed; in phase 2 with none alive, the
    // limit of 2 holds.
    const SummonCase cases[] = {{2, 0, 2}, {3, 0, 3}, {3, 2, 2}, {2, 3, 1}, {3, 3, 1}, {2, 4, 0}, {3, 4, 0}};
    for (const SummonCase& c : cases) {
        // Where the summon stands in each pattern: index 2 in phase 2, index 4 in phase 3.
        Arena arena = bossReadyToAttack(c.phase, c.phase == 2 ? 2 : 4);
        for (int m = 0; m < c.liveMinions; ++m) {
            const std::size_t i = arena.add(EnemyKind::chaser, false, {200.0 + 60 * m, 150});
            arena.enemy(i).isMinion = true;
        }
        // A dead minion and a live ordinary enemy do not count.
        const std::size_t dead = arena.add(EnemyKind::chaser, false, {700, 150});
        arena.enemy(dead).isMinion = true;
        arena.enemy(dead).alive = false;
        arena.add(EnemyKind::ranged, false, {750, 450});

        bossStep(arena);
        ASSERT_EQ(theBoss(arena).state, BossState::summon);
        EXPECT_EQ(countEvents<event::BossSummon>(arena.world), 1u) << "announced whether or not any come";
        // Counted after the announcement but before the 0.6 s run out, since the minions appear
        // only at the end of the wind-up.
        const std::size_t before = arena.world.enemies.size();
        for (int s = 0; s < stepsToExpire(0.6); ++s) bossStep(arena);
        EXPECT_EQ(theBoss(arena).state, BossState::idle);
        // The pause is the same when the room was full and nobody came.
        EXPECT_EQ(theBoss(arena).attackCooldown, 1.0);
        EXPECT_EQ(arena.world.enemies.size() - before, c.summoned) << "phase " << c.phase << " live " << c.liveMinions;
        EXPECT_EQ(countEvents<event::EnemySpawning>(arena.world), c.summoned);
    }
}

TEST(BossSummon, MinionsStandOnFloorCellCentresWithTheirOwnDraws) {
    Arena arena = bossReadyToAttack(3, 4);
    Boss& b = theBoss(arena);
    b.state = BossState::summon;
    b.stateTimer = 0.6;
    // The minions are summoned by a direct call, so no attack choice comes first and its draw for
    // the side isn't part of the sequence.
    SeededRandom expected = arena.world.rng;
    arena.world.summonMinions(b);
    ASSERT_EQ(arena.world.enemies.size(), 3u);
    for (const Enemy& m : arena.world.enemies) {
        // Each minion takes two draws, first its angle and then its animation seed, before the
        // next minion's turn. Changing that order changes every later draw of the run.
        const double angle = 2 * kPi * expected.nextDouble();
        Vec2 candidate = b.pos + 110 * Vec2(std::cos(angle), std::sin(angle));
        // The point 110 from the boss is held inside the room before its cell is looked up, so a
        // boss near a wall can't place a minion beyond it.
        candidate.x = std::clamp(candidate.x, 76.0, 884.0);
        candidate.y = std::clamp(candidate.y, 76.0, 500.0);
        const TileCoord cell = cellOf(candidate);
        EXPECT_EQ(m.pos, cellCentre(cell.x, cell.y)) << "an open room: the candidate's own cell";
        EXPECT_EQ(m.animSeed, expected.nextDouble());
        EXPECT_TRUE(m.isMinion);
        EXPECT_EQ(m.kind, EnemyKind::chaser);
        // More health than the 4 of the arena's plain chaser, while speed and radius are the same.
        EXPECT_EQ(m.hp, 4.96);
        EXPECT_EQ(m.speed, 128);
        EXPECT_EQ(m.radius, 16);
        EXPECT_EQ(m.spawnTimer, 0.6);
        EXPECT_EQ(m.attackCooldown, 1.5);
    }
    EXPECT_EQ(arena.world.rng, expected);
}

TEST(BossSummon, MinionAvoidsAPillarCell) {
    // Pillars fill the middle of the room; the minion takes the nearest floor cell, first in row order.
    Arena arena(arenaRoom(RoomKind::boss, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {5, 3}, {6, 3}, {7, 3}, {8, 3},
                                           {9, 3}, {5, 4}, {9, 4}, {6, 6}, {7, 6}, {8, 6}, {6, 2}, {7, 2}, {8, 2}}),
                PlayerClass::archer, true);
    Boss& b = theBoss(arena);
    // The number of minions depends on the phase, so it is set before the direct call.
    b.phase = 2;
    arena.world.summonMinions(b);
    for (const Enemy& m : arena.world.enemies) {
        const TileCoord cell = cellOf(m.pos);
        // These checks hold for whichever cells the draws lead to, so no angle has to be worked
        // out here.
        EXPECT_EQ(arena.world.currentRoom().tileAt(cell.x, cell.y), kTileFloor);
        EXPECT_EQ(m.pos, cellCentre(cell.x, cell.y));
    }
}

struct ContactCase {
    std::string name;
    friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
    BossState state;
    // The player starts at 6, so 4 means one touch for 2 and 6 means none.
    std::int64_t hpAfter;
};

class BossContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(BossContact, TouchesForTwoExceptInIntroAndPhaseShift) {
    const ContactCase& c = GetParam();
    Arena arena = bossArena(false);
    Boss& b = theBoss(arena);
    b.state = c.state;
    // A second left in the state and a long cooldown keep the boss from changing state or choosing
    // an attack during the single step.
    b.stateTimer = 1;
    b.attackCooldown = 5;
    // The introduction ends by the room's timer, so that timer must be running for the boss to
    // stay in it.
    arena.world.bossIntroTimer = c.state == BossState::intro ? 1 : 0;
    arena.world.player.pos = b.pos + Vec2(0, -50);
    bossStep(arena);
    EXPECT_EQ(arena.world.player.hp, c.hpAfter);
}

INSTANTIATE_TEST_SUITE_P(States, BossContact,
                         ::testing::Values(ContactCase{"intro", BossState::intro, 6},
                                           ContactCase{"phaseShift", BossState::phaseShift, 6},
                                           ContactCase{"stunned", BossState::stunned, 4},
                                           ContactCase{"idle", BossState::idle, 4},
                                           ContactCase{"spiral", BossState::spiral, 4}),
                         [](const auto& info) { return info.param.name; });

TEST(BossSlam, ShockwaveThenRing) {
    Arena arena = bossReadyToAttack(3, 0);
    bossStep(arena);
    ASSERT_EQ(theBoss(arena).state, BossState::slamWindup);
    // The wind-up of 0.85 s runs to its end; the wave and the ring both appear on its last step.
    for (int s = 0; s < stepsToExpire(0.85); ++s) bossStep(arena);
    EXPECT_EQ(theBoss(arena).state, BossState::idle);
    EXPECT_EQ(theBoss(arena).attackCooldown, 1.2);
    ASSERT_EQ(arena.world.hazards.size(), 1u);
    const Hazard& wave = arena.world.hazards[0];
    EXPECT_EQ(wave.kind, HazardKind::shockwave);
    EXPECT_EQ(wave.maxRadius, 620);
    EXPECT_EQ(wave.life, 2.2);
    EXPECT_TRUE(wave.hostile);
    EXPECT_EQ(countEvents<event::BossSlam>(arena.world), 1u);
    expectRing(bossOrbs(arena.world), 0, 12, 160, 0.13, theBoss(arena).pos);
    // The shockwave took its id before the ring's orbs.
    EXPECT_LT(wave.id, bossOrbs(arena.world)[0]->id);
}

TEST(BossDefeat, KillsMinionsWithoutCreditAndWins) {
    Arena arena = bossReadyToAttack(2, 0);
    for (int m = 0; m < 3; ++m) {
        const std::size_t i = arena.add(EnemyKind::chaser, false, {200.0 + 60 * m, 150});
        arena.enemy(i).isMinion = true;
    }
    Projectile orb;
    orb.id = arena.world.newEntityID();
    orb.kind = ProjectileKind::bossOrb;
    orb.hostile = true;
    arena.world.projectiles.push_back(orb);
    // A copy, so the checks below see what the defeat itself changed.
    const RunStats statsBefore = arena.world.stats;

    arena.world.defeatBoss();
    const GameWorld& w = arena.world;
    EXPECT_FALSE(w.boss->alive);
    EXPECT_EQ(w.boss->hp, 0);
    EXPECT_TRUE(w.stats.bossDefeated);
    EXPECT_EQ(w.stats.bossPhaseReached, 2);
    EXPECT_EQ(countEvents<event::EnemyKilled>(w), 3u);
    // Each minion's death is announced as a kill event, but neither kill counter moves.
    EXPECT_EQ(w.stats.kills, statsBefore.kills);
    EXPECT_EQ(w.stats.minionKills, statsBefore.minionKills);
    for (const Enemy& e : w.enemies) EXPECT_FALSE(e.alive);
    EXPECT_FALSE(w.projectiles[0].alive);
    EXPECT_FALSE(w.combatLocked);
    EXPECT_TRUE(w.roomStates[0].cleared);
    EXPECT_EQ(w.stats.roomsCleared, statsBefore.roomsCleared + 1);
    EXPECT_EQ(w.stats.clearedRooms, std::vector<std::int64_t>{0});
    // The defeat must be the last event, after those of the minions it takes along.
    ASSERT_TRUE(w.events.back().is<event::BossDefeated>());
    ASSERT_TRUE(w.outcome);
    EXPECT_EQ(*w.outcome, RunOutcome::victory);
    EXPECT_EQ(w.outcomeTime, 0);

    // A second call finds no living boss and changes nothing.
    const std::size_t events = w.events.size();
    arena.world.defeatBoss();
    EXPECT_EQ(arena.world.events.size(), events);
    EXPECT_EQ(arena.world.stats.roomsCleared, statsBefore.roomsCleared + 1);
}

TEST(BossDefeat, FellingTheBossAfterThePlayersDeathStillWins) {
    Arena arena = bossReadyToAttack(3, 0);
    arena.world.player.hp = 0;
    arena.world.forceDeath();
    ASSERT_EQ(*arena.world.outcome, RunOutcome::death);
    const auto deathRoom = arena.world.stats.deathRoom;
    // Set to something other than 0 so that the restart of the outcome's clock can be seen.
    arena.world.outcomeTime = 1.2;
    arena.world.defeatBoss();
    EXPECT_EQ(*arena.world.outcome, RunOutcome::victory);
    EXPECT_EQ(arena.world.outcomeTime, 0);
    // The victory replaces the death as the outcome, but the record of where the player fell
    // remains.
    EXPECT_EQ(arena.world.stats.deathRoom, deathRoom);
}

TEST(BossDefeat, ArrowInFlightFellsTheBossAfterThePlayersDeath) {
    Arena arena = bossReadyToAttack(3, 0);
    GameWorld& w = arena.world;
    theBoss(arena).hp = 1;
    Projectile arrow;
    arrow.id = w.newEntityID();
    arrow.kind = ProjectileKind::arrow;
    // The arrow starts 120 to the left and flies 660 / 60 = 11 units a step, so it reaches the
    // boss's centre within 11 steps, well inside the 30 allowed below and its own life of 1.2 s.
    arrow.pos = theBoss(arena).pos + Vec2(-120, 0);
    arrow.vel = {660, 0};
    arrow.radius = 7;
    arrow.damage = 2;
    arrow.life = 1.2;
    w.projectiles.push_back(arrow);
    w.player.hp = 0;
    w.forceDeath();

    // Full world steps are used so that the arrow flies on after the death; the loop stops as soon
    // as the outcome changes.
    for (int s = 0; s < 30 && *w.outcome == RunOutcome::death; ++s) w.step(InputIntent{});
    EXPECT_EQ(*w.outcome, RunOutcome::victory);
    EXPECT_FALSE(w.boss->alive);
    EXPECT_EQ(w.stats.deathRoom, std::optional<std::int64_t>(1)) << "the death room stays as it was";
    EXPECT_EQ(countEvents<event::BossDefeated>(w), 1u);
}

}  // namespace
}  // namespace qv
