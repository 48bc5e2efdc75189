/*
 * Feeds hand-made InputIntents to a small GameWorld through updatePlayer and compares the player's
 * fields, the event queue, the stats and the random generator with worked values. Because
 * updatePlayer runs alone, without the projectile update, new shots stay at their launch point and
 * can be read as they were created. Events pile up from step to step until a test clears the
 * queue, so a count covers every step since the last clear. Tests about hits alone skip the input
 * and call damageEnemy, damageBoss or damagePlayer directly. Table-driven tests build a new world
 * for each row, so no timer, cooldown or combo carries over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "CombatFixture.h"
#include "world/CombatRules.h"

namespace qv {
namespace {

using arena::countOf;
using arena::eventsOf;

// Leaves everything but move at its default: no button is down and no explicit aim is given, so
// the facing can only come from the movement.
InputIntent moveInput(Vec2 move) {
    InputIntent in;
    in.move = move;
    return in;
}

// One step from rest per row. A stick of length 0.1 is ignored, so the velocity stays zero and the
// aim keeps its starting value {1, 0}. A stick of length 2 is cut to length 1 and asks for the
// knight's 215, but one step may change the velocity by 40 at most. The aim turns at once, while
// the speed still has to build up.
TEST(PlayerControl, MoveInputDeadZoneAndScaling) {
    struct Case {
        const char* name;
        Vec2 move;
        Vec2 velocity;  // after one step from rest: the acceleration cap allows 40 points/s
        Vec2 aim;
    };
    const Case cases[] = {
        {"inside the dead zone", {0, 0.1}, {0, 0}, {1, 0}},
        {"long input scaled to one", {0, 2}, {0, 40}, {0, 1}},
        {"ordinary", {0, -1}, {0, -40}, {0, -1}},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        const Vec2 start = w.player.pos;
        w.updatePlayer(moveInput(c.move), kStepDt);
        EXPECT_NEAR(w.player.vel.x, c.velocity.x, 1e-9) << c.name;
        EXPECT_NEAR(w.player.vel.y, c.velocity.y, 1e-9) << c.name;
        EXPECT_EQ(w.player.aim, c.aim) << c.name;
        // The comparison is exact: input inside the dead zone must not shift the player even by a
        // rounding error.
        if (c.velocity == Vec2{0, 0}) { EXPECT_EQ(w.player.pos, start) << c.name; }
    }
}

// The speed climbs by 40 a step until the class speed cuts the last gain short. The archer goes
// 200, 240, 245 and the knight 200, 215. Five more steps than the ramp needs for the first 200
// leave room for that and show that the speed then holds without overshooting.
TEST(PlayerControl, RunningReachesClassSpeedUnderTheAccelerationCap) {
    struct Case {
        PlayerClass cls;
        double speed;
    };
    for (const Case c : {Case{PlayerClass::knight, 215}, Case{PlayerClass::archer, 245},
                         Case{PlayerClass::alchemist, 222}}) {
        GameWorld w = arena::world(c.cls);
        w.player.pos = {200, 288};
        for (int i = 0; i < 5; ++i) w.updatePlayer(moveInput({1, 0}), kStepDt);
        EXPECT_NEAR(w.player.vel.x, 200, 1e-9);  // five steps of at most 40
        for (int i = 0; i < 5; ++i) w.updatePlayer(moveInput({1, 0}), kStepDt);
        EXPECT_DOUBLE_EQ(w.player.vel.x, c.speed);
    }
}

// Holding attack lets a player walk one way while still facing another. The same northward input
// is given twice: with attack held the aim stays east, and after release it follows the movement.
TEST(PlayerControl, HoldingAttackKeepsTheFacing) {
    GameWorld w = arena::world(PlayerClass::archer);
    InputIntent in = moveInput({0, 1});
    in.attack = true;
    w.updatePlayer(in, kStepDt);
    EXPECT_EQ(w.player.aim, (Vec2{1, 0}));
    in.attack = false;
    w.updatePlayer(in, kStepDt);
    EXPECT_EQ(w.player.aim, (Vec2{0, 1}));
    // An explicit aim always wins.
    in.aim = {0, -3};
    // Movement still points north and attack is held again, so neither of them could produce the
    // southward aim. Only the explicit aim can, and it is stored at unit length: {0, -3} becomes
    // {0, -1}.
    in.attack = true;
    w.updatePlayer(in, kStepDt);
    EXPECT_EQ(w.player.aim, (Vec2{0, -1}));
}

TEST(PlayerControl, DodgeCooldownWithLootReduction) {
    struct Case {
        const char* name;
        std::vector<const char*> items;
        double reduction;
    };
    const Case cases[] = {
        {"no loot", {}, 0},
        {"hourglass shard", {"hourglass-shard"}, 0.35},
        {"capped at 0.6", {"hourglass-shard", "comet-boots"}, 0.6},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        // Loot is looked up by id in the full list, and an id that matches no item is passed over
        // without a word. The check on the reduction below is what would reveal a misspelt id.
        for (const char* id : c.items)
            for (const LootItem& item : LootItem::all())
                if (item.id == id) w.player.applyLoot(item);
        EXPECT_DOUBLE_EQ(w.player.dodgeCooldownReduction, c.reduction) << c.name;

        InputIntent press;
        press.dodgePressed = true;
        w.updatePlayer(press, kStepDt);
        const auto dodges = eventsOf<event::PlayerDodged>(w);
        ASSERT_EQ(dodges.size(), 1u) << c.name;
        // No move input: the dodge goes along the aim.
        EXPECT_EQ(dodges[0].dir, (Vec2{1, 0})) << c.name;
        EXPECT_EQ(dodges[0].pos, (Vec2{480, 288})) << c.name;
        // Cooldown and iframes read at their full values after the step, so the step that starts a
        // dodge takes nothing off them.
        EXPECT_DOUBLE_EQ(w.player.dodgeCooldown, 0.7 * (1 - c.reduction)) << c.name;
        EXPECT_DOUBLE_EQ(w.player.iframes, 0.34);
        EXPECT_DOUBLE_EQ(w.player.vel.x, 560);

        // Keep pressing: the next dodge needs both the dash over and the cooldown run out.
        w.player.pos = {200, 288};
        // The step that began the first dodge is counted as one, so steps - 1 is the number of
        // updates between the two dodges. The limit of 200 ends the loop if a second dodge never
        // comes.
        int steps = 1;
        while (countOf<event::PlayerDodged>(w) < 2 && steps < 200) {
            w.updatePlayer(press, kStepDt);
            ++steps;
        }
        // Whichever of dash and cooldown ends later sets the wait. Without loot it is 0.7 s or 42
        // steps, with the shard 0.455 s or 27.3 steps, and at the cap 0.3 s or 18 steps. For the
        // shard the two bounds below therefore accept 27 to 30 steps.
        const double wait = std::max(0.3, 0.7 * (1 - c.reduction));
        EXPECT_GE(steps - 1, static_cast<int>(std::floor(wait * 60))) << c.name;
        // Timers counted down in floating sixtieths may need one step more than the exact
        // quotient.
        EXPECT_LE(steps - 1, static_cast<int>(std::ceil(wait * 60)) + 2) << c.name;
    }
}

// While the dash runs, the velocity is held at exactly 560 whatever the movement input says. The
// step that ends it sets 0.6 of the archer's 245, which is 147. The input still points east, yet
// the result is not 187, so that step does not add the usual 40 of acceleration as well.
TEST(PlayerControl, DodgeEndsAtSixTenthsOfRunSpeed) {
    GameWorld w = arena::world(PlayerClass::archer);
    w.player.pos = {200, 288};
    InputIntent in = moveInput({1, 0});
    in.dodgePressed = true;
    w.updatePlayer(in, kStepDt);
    in.dodgePressed = false;
    int steps = 1;
    while (w.player.dodgeTimer > 0) {
        w.updatePlayer(in, kStepDt);
        ++steps;
        // The timer is tested again because the last pass through the loop ends the dash and has
        // already lowered the velocity.
        if (w.player.dodgeTimer > 0) { EXPECT_EQ(w.player.vel.x, 560); }
    }
    // The start step, then the 0.3 s dash: eighteen sixtieths taken off 0.3 leave a hair
    // above zero, so it ends on the nineteenth step after.
    EXPECT_EQ(steps, 20);
    EXPECT_DOUBLE_EQ(w.player.vel.x, 1 * 0.6 * 245);
    EXPECT_GT(w.player.iframes, 0);  // the invulnerability outlasts the dash
}

// Drinking at full health is refused silently and keeps the potion, while drinking with none left
// raises PotionEmpty. Health stops at 6, so the alchemist's four on top of 4 gives 6 and not 8,
// and the potion is spent all the same. PotionUsed and the potionsUsed stat must agree in each
// row.
TEST(PlayerControl, Potions) {
    struct Case {
        const char* name;
        PlayerClass cls;
        std::int64_t hp;
        std::int64_t potions;
        std::int64_t hpAfter;
        std::int64_t potionsAfter;
        std::size_t used;
        std::size_t empty;
    };
    const Case cases[] = {
        {"full health does nothing", PlayerClass::knight, 6, 1, 6, 1, 0, 0},
        {"no potion left", PlayerClass::knight, 3, 0, 3, 0, 0, 1},
        {"knight heals two", PlayerClass::knight, 3, 1, 5, 0, 1, 0},
        {"alchemist heals four", PlayerClass::alchemist, 1, 2, 5, 1, 1, 0},
        {"capped at full", PlayerClass::alchemist, 4, 2, 6, 1, 1, 0},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(c.cls);
        w.player.hp = c.hp;
        w.player.potions = c.potions;
        InputIntent in;
        in.potionPressed = true;
        w.updatePlayer(in, kStepDt);
        EXPECT_EQ(w.player.hp, c.hpAfter) << c.name;
        EXPECT_EQ(w.player.potions, c.potionsAfter) << c.name;
        EXPECT_EQ(countOf<event::PotionUsed>(w), c.used) << c.name;
        EXPECT_EQ(countOf<event::PotionEmpty>(w), c.empty) << c.name;
        EXPECT_EQ(w.stats.potionsUsed, static_cast<std::int64_t>(c.used)) << c.name;
    }
}

// Swings run through indices 0, 1 and 2 and then wrap to 0. The attack speed bonus divides the
// cooldown: 0.3 / 1.18 is about 0.254 s. The third, heavy swing multiplies that by 1.45, giving
// about 0.369 s. Four swings need three cooldowns, roughly 0.88 s, so 120 steps or two seconds are
// ample.
TEST(PlayerControl, KnightComboIndicesAndCooldowns) {
    GameWorld w = arena::world(PlayerClass::knight);
    w.player.attackSpeedBonus = 0.18;
    InputIntent in;
    in.attack = true;
    std::vector<std::int64_t> combos;
    std::vector<double> cooldowns;
    for (int i = 0; i < 120 && combos.size() < 4; ++i) {
        // Clearing before each step means that a swing found afterwards began in this very step.
        // The cooldown is therefore read when it has just been set, before any time is taken off
        // it.
        w.events.clear();
        w.updatePlayer(in, kStepDt);
        for (const auto& s : eventsOf<event::SwordSwing>(w)) {
            combos.push_back(s.combo);
            cooldowns.push_back(w.player.attackCooldown);
        }
    }
    EXPECT_EQ(combos, (std::vector<std::int64_t>{0, 1, 2, 0}));
    EXPECT_DOUBLE_EQ(cooldowns[0], 0.3 / (1 + 0.18));
    // This comparison is exact, so the grouping of the factors matters: multiplying in another
    // order could change the last bit of the result.
    EXPECT_EQ(cooldowns[2], (0.3 / (1 + 0.18)) * 1.45);

    // A pause longer than the combo window starts over at the first swing.
    GameWorld late = arena::world(PlayerClass::knight);
    late.updatePlayer(in, kStepDt);
    // Forty idle steps are about 0.67 s. That outlasts the 0.3 s attack cooldown too, so the next
    // press is sure to swing and only its index is in question.
    for (int i = 0; i < 40; ++i) late.updatePlayer(InputIntent{}, kStepDt);
    late.events.clear();
    late.updatePlayer(in, kStepDt);
    ASSERT_EQ(countOf<event::SwordSwing>(late), 1u);
    EXPECT_EQ(eventsOf<event::SwordSwing>(late)[0].combo, 0);
}

// Reach and arc both depend on the combo index. A light swing misses at 101 ahead, while the heavy
// one still hits at 109. The offset {10, 60} lies about 80.5 degrees off the aim and escapes the
// light arc; {15, 60} lies about 76 degrees off and is caught by the heavy one. An enemy pressed
// close is hit even from behind, at 30 but not at 60.
TEST(PlayerControl, KnightSwingReachAndArc) {
    struct Case {
        const char* name;
        Vec2 enemyOffset;
        std::int64_t comboIndex;  // the swing's index
        bool hit;
    };
    const Case cases[] = {
        {"in front within reach", {90, 0}, 0, true},
        {"in front beyond reach", {101, 0}, 0, false},
        {"heavy swing reaches further", {109, 0}, 2, true},
        {"behind but pressed close", {-30, 0}, 0, true},
        {"behind at arm's length", {-60, 0}, 0, false},
        {"outside the light arc", {10, 60}, 0, false},
        {"inside the heavy arc", {15, 60}, 2, true},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        const std::size_t e = arena::placeEnemy(w, w.player.pos + c.enemyOffset, {.hp = 100});
        // comboIndex holds the last swing made, so 1 leads to the heavy swing 2. The combo timer
        // has to be running as well, or the knight would start over at index 0.
        if (c.comboIndex == 2) {
            w.player.comboIndex = 1;
            w.player.comboTimer = 0.5;
        }
        InputIntent in;
        in.attack = true;
        w.updatePlayer(in, kStepDt);
        // A swing raises its event even when it meets nothing, so the miss rows also show that the
        // knight really did swing.
        ASSERT_EQ(countOf<event::SwordSwing>(w), 1u) << c.name;
        const auto hits = eventsOf<event::EnemyHit>(w);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.name;
        if (c.hit) {
            const double base = c.comboIndex == 2 ? 5 : 3;
            EXPECT_DOUBLE_EQ(w.enemies[e].hp, 100 - base) << c.name;
        }
    }
}

// One swing deals with the boss and hostile shots together. The aim is the starting {1, 0}, so the
// boss at -60 is reached by closeness and not by the arc; an ordinary enemy at that distance
// behind is missed in the table above. The orb ahead is destroyed, while the one behind survives
// although the boss on that side is hit.
TEST(PlayerControl, KnightHitsTheBossAndBlocksShotsInItsArc) {
    GameWorld w = arena::world(PlayerClass::knight);
    arena::placeBoss(w, w.player.pos + Vec2{-60, 0});  // behind, but within 64
    const std::size_t ahead = arena::placeOrb(w, w.player.pos + Vec2{80, 0}, {-100, 0});
    const std::size_t behind = arena::placeOrb(w, w.player.pos + Vec2{-80, 20}, {100, 0});
    InputIntent in;
    in.attack = true;
    w.updatePlayer(in, kStepDt);
    EXPECT_EQ(countOf<event::BossHit>(w), 1u);
    EXPECT_DOUBLE_EQ(w.boss->hp, 170 - 3);
    EXPECT_FALSE(w.projectiles[ahead].alive);
    EXPECT_TRUE(w.projectiles[behind].alive);
    ASSERT_EQ(countOf<event::ProjectileBlocked>(w), 1u);
    EXPECT_TRUE(eventsOf<event::ProjectileBlocked>(w)[0].hostile);
    // The lunge shows in the velocity after the step's movement.
    EXPECT_DOUBLE_EQ(w.player.vel.x, 90);
}

// Special is held through the whole test, and the shield follows from that state rather than from
// a fresh press. It takes precedence over an attack held in the same step, and a dodge takes
// precedence over it.
TEST(PlayerControl, KnightShield) {
    GameWorld w = arena::world(PlayerClass::knight);
    arena::placeEnemy(w, w.player.pos + Vec2{40, 0});
    InputIntent in;
    in.special = true;
    in.attack = true;
    w.updatePlayer(in, kStepDt);
    EXPECT_TRUE(w.player.isShielding);
    EXPECT_EQ(countOf<event::SwordSwing>(w), 0u);

    // Raised shield slows the run from the next step on.
    in.move = {0, 1};
    in.attack = false;
    // The shield cuts the knight's 215 to 96.75. At 40 a step that is reached on the third step,
    // so thirty steps leave the speed settled.
    for (int i = 0; i < 30; ++i) w.updatePlayer(in, kStepDt);
    EXPECT_DOUBLE_EQ(w.player.vel.y, 1 * 215.0 * 0.45);

    // Starting a dodge lowers it; during the dash it stays down.
    in.dodgePressed = true;
    w.updatePlayer(in, kStepDt);
    EXPECT_FALSE(w.player.isShielding);
    in.dodgePressed = false;
    w.updatePlayer(in, kStepDt);
    EXPECT_FALSE(w.player.isShielding);
    while (w.player.dodgeTimer > 0) w.updatePlayer(in, kStepDt);
    // Whether the shield is back in the very step that ends the dash is left open. One further
    // step is given, after which it must be up without special having been pressed again.
    w.updatePlayer(in, kStepDt);
    EXPECT_TRUE(w.player.isShielding);
}

// The number shown is the damage times ten, rounded, and at least 1: a critical 3 doubles to 6 and
// shows 60, while 0.04 gives 0.4 and still shows 1. A hit that can be critical draws one random
// number even at chance 0, so changing the chance does not shift the later random sequence. Poison
// draws none, even at chance 1.
TEST(PlayerControl, CriticalHitsDrawOncePerHit) {
    struct Case {
        const char* name;
        double critChance;
        bool canCrit;
        double base;
        std::int64_t shown;
        int draws;
    };
    const Case cases[] = {
        {"critical base-3 swing shows 60", 1, true, 3, 60, 1},
        {"ordinary hit still draws", 0, true, 3, 30, 1},
        {"poison never draws", 1, false, 0.9, 9, 0},
        {"a tiny hit shows 1", 0, false, 0.04, 1, 0},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        w.player.critChance = c.critChance;
        const std::size_t e = arena::placeEnemy(w, {300, 300}, {.hp = 100});
        // A copy of the generator is advanced by the expected number of draws. Equality afterwards
        // proves the exact count, since one draw too many or too few leaves the two in different
        // states.
        SeededRandom expected = w.rng;
        for (int i = 0; i < c.draws; ++i) expected.next();
        w.damageEnemy(w.enemies[e], c.base, {1, 0}, 0, c.canCrit);
        EXPECT_EQ(w.rng, expected) << c.name;
        const auto hits = eventsOf<event::EnemyHit>(w);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_EQ(hits[0].amount, c.shown) << c.name;
    }
}

// A boss in its introduction or with invuln left refuses the hit before any critical roll. The
// order of the three calls matters: both refusals are compared with the same saved generator, and
// the accepted hit comes last because it advances the world's own.
TEST(PlayerControl, RefusedBossHitsDrawNothing) {
    GameWorld w = arena::world(PlayerClass::knight);
    arena::placeBoss(w, {480, 400});
    w.boss->state = BossState::intro;
    const SeededRandom before = w.rng;
    w.damageBoss(true, 3, {0, 1});
    EXPECT_EQ(w.rng, before);
    EXPECT_EQ(w.boss->hp, 170);
    w.boss->state = BossState::idle;
    w.boss->invuln = 0.5;
    w.damageBoss(true, 3, {0, 1});
    EXPECT_EQ(w.rng, before);
    w.boss->invuln = 0;
    w.damageBoss(true, 3, {0, 1});
    EXPECT_NE(w.rng, before);
    EXPECT_EQ(w.boss->hp, 167);
}

// Each death lands in one tally only. An elite is counted in eliteKills and not in kills, and a
// minion in minionKills alone, which is not split by kind. In the two vectors a ranged enemy uses
// slot 1 and a charger slot 2.
TEST(PlayerControl, KillsAreCountedByKind) {
    struct Case {
        arena::EnemyOptions enemy;
        std::vector<std::int64_t> kills;
        std::vector<std::int64_t> eliteKills;
        std::int64_t minionKills;
    };
    const Case cases[] = {
        {{.kind = EnemyKind::ranged}, {0, 1, 0}, {0, 0, 0}, 0},
        {{.kind = EnemyKind::charger, .elite = true}, {0, 0, 0}, {0, 0, 1}, 0},
        {{.kind = EnemyKind::chaser, .minion = true}, {0, 0, 0}, {0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        arena::EnemyOptions o = c.enemy;
        // One point of health makes the 3 damage lethal, and passing false for the critical flag
        // keeps chance out of it.
        o.hp = 1;
        const std::size_t e = arena::placeEnemy(w, {300, 300}, o);
        w.damageEnemy(w.enemies[e], 3, {1, 0}, 100, false);
        EXPECT_FALSE(w.enemies[e].alive);
        EXPECT_EQ(w.stats.kills, c.kills);
        EXPECT_EQ(w.stats.eliteKills, c.eliteKills);
        EXPECT_EQ(w.stats.minionKills, c.minionKills);
        ASSERT_EQ(countOf<event::EnemyKilled>(w), 1u);
        EXPECT_TRUE(eventsOf<event::EnemyHit>(w)[0].killed);
        // A second death of the same enemy changes nothing.
        w.enemyDied(w.enemies[e]);
        EXPECT_EQ(countOf<event::EnemyKilled>(w), 1u);
    }
}

// The two reductions multiply: an elite takes half, a charging enemy three tenths. A push of 320
// thus becomes 160, 96, or 48 when both apply. With 100 health the enemy outlives the hit and
// keeps its knockback to be read.
TEST(PlayerControl, KnockbackOnEnemiesByStateAndRank) {
    struct Case {
        bool elite;
        EnemyState state;
        double knockback;
    };
    const Case cases[] = {{false, EnemyState::idle, 320},
                          {true, EnemyState::idle, 160},
                          {false, EnemyState::charging, 320 * 0.3},
                          {true, EnemyState::charging, 320 * 0.5 * 0.3}};
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::knight);
        const std::size_t e = arena::placeEnemy(w, {300, 300}, {.elite = c.elite, .hp = 100});
        w.enemies[e].state = c.state;
        w.damageEnemy(w.enemies[e], 1, {1, 0}, 320, false);
        EXPECT_DOUBLE_EQ(w.enemies[e].knockback.x, c.knockback);
    }
}

// A refused hit changes no health and gives no knockback, but the refusals treat invuln
// differently. A hit during invuln leaves the remaining 0.3 as it is, one during a dodge leaves it
// at 0, and assist mode sets 0.5. An accepted hit sets 1.0.
TEST(PlayerControl, HurtingThePlayer) {
    struct Case {
        const char* name;
        std::int64_t hp;
        double invuln;
        double iframes;
        bool assist;
        std::int64_t amount;
        bool taken;
        std::int64_t hpAfter;
        double invulnAfter;
    };
    const Case cases[] = {
        {"ordinary hit", 6, 0, 0, false, 1, true, 5, 1.0},
        {"after a hit", 6, 0.3, 0, false, 1, false, 6, 0.3},
        {"while dodging", 6, 0, 0.2, false, 1, false, 6, 0},
        {"assist refuses and shields briefly", 6, 0, 0, true, 2, false, 6, 0.5},
        {"last half-heart", 1, 0, 0, false, 2, true, 0, 1.0},
    };
    for (const auto& c : cases) {
        RunConfig cfg = arena::config(PlayerClass::knight);
        cfg.assist = c.assist;
        // The world is built from its configuration here because assist is a setting of the run
        // and must be in place before the world exists.
        GameWorld w(arena::twoRooms(), cfg);
        w.events.clear();
        w.player.hp = c.hp;
        w.player.invuln = c.invuln;
        w.player.iframes = c.iframes;
        // The source lies 10 to the left, so the push must go right, which is the +360 checked
        // below.
        EXPECT_EQ(w.damagePlayer(c.amount, w.player.pos - Vec2{10, 0}), c.taken) << c.name;
        EXPECT_EQ(w.player.hp, c.hpAfter) << c.name;
        EXPECT_DOUBLE_EQ(w.player.invuln, c.invulnAfter) << c.name;
        const auto hurts = eventsOf<event::PlayerHurt>(w);
        EXPECT_EQ(hurts.size(), c.taken ? 1u : 0u) << c.name;
        if (c.taken) {
            EXPECT_EQ(hurts[0].hpLeft, c.hpAfter) << c.name;
            EXPECT_DOUBLE_EQ(w.player.knockback.x, 360) << c.name;
            // The stat records the full amount of the blow, not the health lost: in the last row a
            // hit of 2 takes the single remaining half-heart, health stops at 0, and the stat
            // still says 2.
            EXPECT_EQ(w.stats.damageTaken, c.amount) << c.name;
        } else {
            EXPECT_EQ(w.player.knockback, (Vec2{0, 0})) << c.name;
        }
        EXPECT_EQ(w.outcome.has_value(), c.hpAfter == 0) << c.name;
        EXPECT_EQ(countOf<event::PlayerDied>(w), c.hpAfter == 0 ? 1u : 0u) << c.name;
    }
}

// Each step removes a fixed share, 10 * dt or one sixth, so 100 falls to about 83.3.
TEST(PlayerControl, KnockbackDecaysEveryStep) {
    GameWorld w = arena::world(PlayerClass::knight);
    w.player.knockback = {100, 0};
    w.updatePlayer(InputIntent{}, kStepDt);
    EXPECT_DOUBLE_EQ(w.player.knockback.x, 100 * (1 - 10 * kStepDt));
}

// Attack and special in the same step both fire, the single arrow first, which gives six
// projectiles with consecutive ids. The archer's volley reacts to specialPressed, not to the held
// special. Its arrows take the player's pierce plus one and do 2.2 damage instead of 2.
TEST(PlayerControl, ArcherVolleys) {
    GameWorld w = arena::world(PlayerClass::archer);
    w.player.pierce = 1;
    InputIntent in;
    in.attack = true;
    in.specialPressed = true;
    in.aim = {0, 1};
    w.updatePlayer(in, kStepDt);
    const auto fired = eventsOf<event::ArrowsFired>(w);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].count, 1);
    EXPECT_EQ(fired[1].count, 5);
    ASSERT_EQ(w.projectiles.size(), 6u);
    const Projectile& single = w.projectiles[0];
    EXPECT_EQ(single.pierce, 1);
    EXPECT_EQ(single.damage, 2);
    EXPECT_EQ(single.pos, (Vec2{480, 288 + 20}));
    EXPECT_EQ(single.vel, (Vec2{0, 660}));
    EXPECT_EQ(single.radius, 7);
    EXPECT_EQ(single.life, 1.2);
    // The start value lies below anything atan2 can return, so the first arrow passes. Aiming
    // north also keeps the fan well away from the jump between pi and -pi, which would break the
    // rising order.
    double lastAngle = -10;
    for (std::size_t i = 1; i < 6; ++i) {
        const Projectile& a = w.projectiles[i];
        EXPECT_EQ(a.id, w.projectiles[i - 1].id + 1);
        EXPECT_EQ(a.pierce, 2);
        EXPECT_EQ(a.damage, 2.2);
        const double angle = std::atan2(a.vel.y, a.vel.x);
        EXPECT_GT(angle, lastAngle);  // most clockwise first
        lastAngle = angle;
    }
    EXPECT_DOUBLE_EQ(w.player.attackCooldown, 0.27);
    EXPECT_DOUBLE_EQ(w.player.specialCooldown, 2.4);
    // Archers draw nothing from the world's generator when they shoot.
    GameWorld fresh = arena::world(PlayerClass::archer);
    // Two worlds built the same way start with equal generators, so an untouched one serves as the
    // reference.
    EXPECT_EQ(w.rng, fresh.rng);
}

// The throw distance is chosen first and the landing point is then held inside the room. Without
// an aimed distance a bomb goes 200 and a flask 170; an aimed one is kept between 80 and 250 for
// the bomb, 80 and 230 for the flask. From y 288 a southward bomb would land at 38 and a flask at
// 58, so both are moved to 76.
TEST(PlayerControl, ThrowDistances) {
    struct Case {
        const char* name;
        Vec2 from;
        std::optional<double> aimDistance;
        Vec2 aim;
        Vec2 bombTarget;
        Vec2 flaskTarget;
    };
    const Case cases[] = {
        {"no aimed point", {480, 288}, std::nullopt, {1, 0}, {680, 288}, {650, 288}},
        {"short aim throws 80", {480, 288}, 50, {1, 0}, {560, 288}, {560, 288}},
        {"long aim is held at reach", {480, 288}, 300, {1, 0}, {730, 288}, {710, 288}},
        {"south is pulled back to 76", {480, 288}, 300, {0, -1}, {480, 76}, {480, 76}},
        {"east is pulled back to 884", {700, 288}, 300, {1, 0}, {884, 288}, {884, 288}},
        {"north is pulled back to 500", {480, 400}, std::nullopt, {0, 1}, {480, 500}, {480, 500}},
    };
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::alchemist);
        w.player.pos = c.from;
        InputIntent in;
        in.attack = true;
        in.special = true;
        in.aim = c.aim;
        in.aimDistance = c.aimDistance;
        w.updatePlayer(in, kStepDt);
        // The bomb is created before the flask, so index 0 and index 1 tell them apart. Fewer than
        // two projectiles must stop the test here, before the references are taken.
        ASSERT_EQ(w.projectiles.size(), 2u) << c.name;
        const Projectile& bomb = w.projectiles[0];
        const Projectile& flask = w.projectiles[1];
        EXPECT_EQ(bomb.kind, ProjectileKind::bomb);
        EXPECT_EQ(flask.kind, ProjectileKind::flask);
        EXPECT_EQ(bomb.target, c.bombTarget) << c.name;
        EXPECT_EQ(flask.target, c.flaskTarget) << c.name;
        EXPECT_EQ(bomb.start, c.from);
        EXPECT_EQ(bomb.pos, c.from);
        EXPECT_EQ(bomb.flightTime, 0.42);
        EXPECT_EQ(flask.flightTime, 0.5);
        EXPECT_EQ(bomb.blastRadius, 74);
        EXPECT_EQ(flask.blastRadius, 86);
        EXPECT_EQ(bomb.damage, 5);
        EXPECT_EQ(flask.damage, 3.6);
        // Flight time is fixed, so the speed depends on the distance to the corrected target: 200
        // points in 0.42 s is about 476 a second, and a nearer landing point means a slower bomb.
        EXPECT_EQ(bomb.vel, (bomb.target - bomb.start) / 0.42);
        EXPECT_FALSE(bomb.hostile);
        EXPECT_EQ(countOf<event::BombThrown>(w), 1u);
        EXPECT_EQ(countOf<event::FlaskThrown>(w), 1u);
    }
}

TEST(PlayerControl, BlastBonusWidensThrows) {
    GameWorld w = arena::world(PlayerClass::alchemist);
    w.player.blastBonus = 0.25;
    InputIntent in;
    in.attack = true;
    w.updatePlayer(in, kStepDt);
    EXPECT_EQ(w.projectiles.at(0).blastRadius, 74 * (1 + 0.25));
    EXPECT_DOUBLE_EQ(w.player.attackCooldown, 0.62);
}

// The locked door acts as a wall whose face is at 896, and the player's radius of 18 stops the
// centre at 878. The same radius holds it at 82 above the wall face at 64.
TEST(PlayerControl, DoorCellsAndWalls) {
    struct Case {
        const char* name;
        bool combatLocked;
        bool passes;
    };
    // Walking east along the door row: the open door lets the player into the cell
    // beyond; a locked fight keeps the door shut.
    const Case cases[] = {{"open door", false, true}, {"fight on", true, false}};
    for (const auto& c : cases) {
        GameWorld w = arena::world(PlayerClass::archer);
        w.combatLocked = c.combatLocked;
        w.player.pos = {850, 288};
        for (int i = 0; i < 40; ++i) w.updatePlayer(moveInput({1, 0}), kStepDt);
        if (c.passes) {
            EXPECT_GT(w.player.pos.x, 896) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(w.player.pos.x, 896 - 18) << c.name;
        }
    }
    // Dodging into a wall never crosses it.
    GameWorld w = arena::world(PlayerClass::archer);
    w.player.pos = {480, 100};
    // Dash and knockback both drive the player toward the wall, the hardest push these rules
    // offer. Starting 18 points from the resting place, the player spends most of the twenty steps
    // pressed against it.
    w.player.knockback = {0, -360};
    InputIntent in = moveInput({0, -1});
    in.dodgePressed = true;
    for (int i = 0; i < 20; ++i) w.updatePlayer(in, kStepDt);
    EXPECT_DOUBLE_EQ(w.player.pos.y, 64 + 18);
}

}  // namespace
}  // namespace qv
