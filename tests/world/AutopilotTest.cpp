/*
 * Tests the bot that plays a run by itself, mostly one decision at a time: target choice, path
 * finding, heading for an objective, fighting, evading and getting unstuck are called directly on
 * a hand-built scene. Two tests go through update(), which ties these together, and check the
 * random draws it takes. The world is never stepped here, so a scene stays as placed until the
 * test itself changes it, and the bot's answer can be read from the returned or filled-in intent.
 */
#include <gtest/gtest.h>

#include "world/Autopilot.h"
#include "world/GameWorld.h"
#include "WorldFixtures.h"

namespace qv {
namespace {

using Cell = Autopilot::Cell;

// An enemy that has already spawned in, since the target choice passes over one whose spawn timer
// still runs. All of them share the id 100, so tests tell them apart by position.
Enemy enemyAt(Vec2 pos, EnemyKind kind = EnemyKind::chaser) {
    Enemy e;
    e.id = 100;
    e.kind = kind;
    e.pos = pos;
    e.radius = 16;
    e.hp = e.maxHP = 10;
    e.spawnTimer = 0;
    return e;
}

// Set to idle because a boss in its introduction is not accepted as a target.
Boss bossAt(Vec2 pos) {
    Boss b = Boss::init(pos);
    b.state = BossState::idle;
    return b;
}

class AutopilotTest : public ::testing::Test {
protected:
    GameWorld world{fixture::twoRooms(), fixture::config()};
    Autopilot bot = Autopilot::init(Autopilot::Style::normal);
};

TEST_F(AutopilotTest, FirstDecisionDrawsTheStrafeSide) {
    // A copy of the bot's generator replays the draws in the same order: first the time until the
    // next renewal, then the side. The generators being equal afterwards proves that the update
    // took these two draws and no more.
    auto expected = bot.rng;
    const double renewal = 0.9 + 0.9 * expected.nextDouble();
    const double sign = expected.nextInt(100) < 50 ? 1 : -1;
    bot.update(world);
    EXPECT_EQ(bot.rng, expected);
    EXPECT_EQ(bot.strafeTimer, renewal);
    EXPECT_EQ(bot.strafeSign, sign);
    EXPECT_EQ(bot.roomsEntered, (std::vector<std::int64_t>{0}));
}

TEST_F(AutopilotTest, NoInputOnceTheRunIsDecided) {
    world.forceDeath();
    const auto before = bot.rng;
    EXPECT_EQ(bot.update(world), InputIntent{});
    // An update after the end must not take a draw either.
    EXPECT_EQ(bot.rng, before);
}

TEST_F(AutopilotTest, BossPreferredOnlyWhenNotMuchFarther) {
    world.player.pos = {200, 288};
    world.enemies.push_back(enemyAt({300, 288}));  // 100 away: squared 10,000
    struct Case { double bossX; bool boss; };
    // The boss wins while its squared distance is under 25,000.
    for (auto c : {Case{350, true}, Case{357, true}, Case{360, false}, Case{500, false}}) {
        world.boss = bossAt({c.bossX, 288});
        auto target = bot.pickTarget(world);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->isBoss, c.boss) << c.bossX;
    }
    // Only 10 away, yet passed over during its introduction. With the enemies gone as well there
    // is no target at all.
    world.boss->state = BossState::intro;
    world.boss->pos = {210, 288};
    EXPECT_FALSE(bot.pickTarget(world)->isBoss);
    world.enemies.clear();
    EXPECT_FALSE(bot.pickTarget(world));
}

TEST_F(AutopilotTest, NearestSpawnedEnemyFirstInListOrderOnTies) {
    world.player.pos = {480, 288};
    // The unspawned enemy is nearest at 12 away but doesn't count. The two ties stand 80 to either
    // side, and the one listed first wins.
    auto far = enemyAt({480, 400});
    auto unspawned = enemyAt({480, 300});
    unspawned.spawnTimer = 0.5;
    auto tieA = enemyAt({400, 288});
    auto tieB = enemyAt({560, 288});
    world.enemies = {far, unspawned, tieA, tieB};
    EXPECT_EQ(bot.pickTarget(world)->pos, Vec2(400, 288));
}

TEST_F(AutopilotTest, TilePathWalksThroughTheDoorWithoutCuttingCorners) {
    // The north door of room 0 opens at (7, 8); the cell beyond it is (7, 9).
    auto path = bot.findPath(world, Cell{7, 4}, Cell{7, 9});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Cell{7, 9}));
    EXPECT_EQ(path[path.size() - 2], (Cell{7, 8}));
    // The path leaves out the start and includes the goal: rows 5 to 9 make five cells.
    EXPECT_EQ(path.size(), 5u);

    // A pillar beside the diagonal forbids the corner cut.
    Dungeon d = fixture::twoRooms();
    fixture::setTile(d.rooms[0], 3, 4, kTilePillar);
    GameWorld pillared(d, fixture::config());
    auto around = bot.findPath(pillared, Cell{2, 4}, Cell{3, 5});
    EXPECT_EQ(around, (std::vector<Cell>{{2, 5}, {3, 5}}));

    // An empty path stands for "already there" as well as for a start or goal that can't be used,
    // so the result alone doesn't tell the two apart.
    EXPECT_TRUE(bot.findPath(world, Cell{7, 4}, Cell{7, 4}).empty());
    EXPECT_TRUE(bot.findPath(world, Cell{-2, 4}, Cell{7, 4}).empty());
    EXPECT_TRUE(bot.findPath(world, Cell{7, 4}, Cell{20, 4}).empty());
}

TEST_F(AutopilotTest, PathToALockedBossDoorCountsTheDoorCellLeadingToTheGoal) {
    Dungeon d = fixture::twoRooms();
    // A door is stored in both rooms it joins, so both sides are locked, and before the world is
    // built from the dungeon.
    d.rooms[0].doors[0].locked = true;
    d.rooms[1].doors[0].locked = true;
    GameWorld locked(d, fixture::config());
    ASSERT_TRUE(locked.isBlocked(7, 8));
    auto path = bot.findPath(locked, Cell{7, 4}, Cell{7, 9});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Cell{7, 9}));
    // Any other goal behind the locked door stays out of reach.
    EXPECT_TRUE(bot.findPath(locked, Cell{7, 4}, Cell{6, 9}).empty());
}

TEST_F(AutopilotTest, HoldsTheRoomCentreWhileAnyEnemyLives) {
    world.player.pos = {200, 200};
    // Still spawning, so no target to fight, but alive, and that is enough to hold the bot at the
    // centre.
    auto waiting = enemyAt({700, 400});
    waiting.spawnTimer = 1;
    world.enemies.push_back(waiting);
    Pickup coin;
    coin.kind = PickupKind::coin(1);
    coin.pos = {150, 150};
    world.pickups.push_back(coin);
    InputIntent in;
    bot.seekObjective(world, in);
    EXPECT_GT(in.move.x, 0);  // toward the centre, not the coin behind
    EXPECT_GT(in.move.y, 0);
    // About 13 away from the centre at (480, 288), which counts as having arrived.
    world.player.pos = {470, 280};
    InputIntent still;
    bot.seekObjective(world, still);
    EXPECT_EQ(still.move, Vec2(0, 0));
}

TEST_F(AutopilotTest, SkipsHeartsAtFullHealthAndHeadsForTheNextRoom) {
    world.player.pos = {480, 288};
    Pickup heart;
    heart.kind = PickupKind::heart();
    heart.pos = {300, 288};
    world.pickups.push_back(heart);
    InputIntent in;
    bot.seekObjective(world, in);
    EXPECT_EQ(in.aim, Vec2(0, 1));  // the key room lies north
    // Hurt, the bot now wants the same heart it passed over at full health, to its left.
    world.player.hp = 3;
    InputIntent hurt;
    bot.seekObjective(world, hurt);
    EXPECT_LT(hurt.move.x, 0);
}

TEST_F(AutopilotTest, ArcherVolleyOnTheBossOrOnTwoEnemies) {
    GameWorld w(fixture::twoRooms(), fixture::config(7, PlayerClass::archer));
    w.player.pos = {200, 288};
    w.enemies.push_back(enemyAt({420, 288}));
    InputIntent one;
    bot.fight(w, *bot.pickTarget(w), one);
    EXPECT_TRUE(one.attack);
    EXPECT_FALSE(one.specialPressed);
    w.enemies.push_back(enemyAt({430, 350}));
    InputIntent two;
    bot.fight(w, *bot.pickTarget(w), two);
    EXPECT_TRUE(two.specialPressed);
    InputIntent boss;
    // The target is built by hand, so no boss has to be placed in the world.
    bot.fight(w, Autopilot::Target{{420, 288}, {}, 46, true}, boss);
    EXPECT_TRUE(boss.specialPressed);
}

TEST_F(AutopilotTest, KnightShieldsAgainstAShotOutsideSwingReach) {
    world.player.pos = {200, 288};
    auto ranged = enemyAt({500, 288}, EnemyKind::ranged);
    world.enemies.push_back(ranged);
    Projectile shot;
    shot.kind = ProjectileKind::orb;
    shot.hostile = true;
    shot.pos = {300, 300};
    shot.vel = {-200, -10};
    shot.radius = 8;
    world.projectiles.push_back(shot);
    InputIntent in;
    bot.fight(world, *bot.pickTarget(world), in);
    // The enemy is 300 away, too far to swing at, so the shield goes up and faces the shot rather
    // than the enemy.
    EXPECT_FALSE(in.attack);
    EXPECT_TRUE(in.special);
    EXPECT_EQ(in.aim, (Vec2(300, 300) - Vec2(200, 288)).normalized());
    // At 60 away the swing takes precedence, though the shot is still coming.
    world.enemies[0].pos = {260, 288};
    InputIntent close;
    bot.fight(world, *bot.pickTarget(world), close);
    EXPECT_TRUE(close.attack);
    EXPECT_FALSE(close.special);
}

TEST_F(AutopilotTest, DodgesASlamWaveInward) {
    world.player.pos = {480, 288};
    Hazard wave;
    wave.kind = HazardKind::shockwave;
    wave.hostile = true;
    wave.pos = {480, 388};
    wave.radius = 80;  // the player stands 20 outside the ring
    world.hazards.push_back(wave);
    // The ring grows towards the player, 100 from its centre. The way out is through it, towards
    // the centre, because running outwards would only stay ahead of it for a while.
    auto away = bot.evadeVector(world);
    ASSERT_TRUE(away);
    EXPECT_EQ(*away, Vec2(0, 1));
    world.hazards[0].radius = 120;  // already inside
    EXPECT_FALSE(bot.evadeVector(world));
}

TEST_F(AutopilotTest, DodgesSidewaysFromAShotOnItsWay) {
    world.player.pos = {480, 288};
    Projectile shot;
    shot.hostile = true;
    shot.pos = {400, 290};
    shot.vel = {400, 0};
    shot.radius = 8;
    world.projectiles.push_back(shot);
    auto away = bot.evadeVector(world);
    ASSERT_TRUE(away);
    // The shot travels along y = 290 and the player stands at 288, so stepping to smaller y widens
    // the gap instead of crossing the line.
    EXPECT_EQ(*away, Vec2(0, -1));  // the player lies just below the line
    world.projectiles[0].vel = {-400, 0};  // flying away
    EXPECT_FALSE(bot.evadeVector(world));
}

TEST_F(AutopilotTest, PressedAgainstAWallForLongGetsUnstuck) {
    world.player.pos = {100, 100};
    int steps = 0;
    while (bot.unstickTimer == 0 && steps < 100) {
        // The player never moves, as nothing steps the world, while `true` tells the bot that it
        // is trying to.
        bot.checkStuck(world, true);
        ++steps;
    }
    // The first call only records the position; 48 steps of 1/60 s then add up to just over
    // 0.8 s in floating point.
    EXPECT_EQ(steps, 49);
    EXPECT_EQ(bot.unstickTimer, 0.35);
    EXPECT_NEAR(bot.unstickDir.length(), 1.0, 1e-12);
    // The old path led into the wall, so it is dropped.
    EXPECT_TRUE(bot.path.empty());
}

TEST_F(AutopilotTest, PassiveBotNeverFightsDodgesOrDrinks) {
    auto passive = Autopilot::init(Autopilot::Style::passive);
    world.player.hp = 1;
    world.player.pos = {300, 288};
    world.enemies.push_back(enemyAt({420, 288}));
    for (int i = 0; i < 30; ++i) {
        auto in = passive.update(world);
        EXPECT_FALSE(in.attack || in.special || in.specialPressed || in.dodgePressed || in.potionPressed);
        EXPECT_GT(in.move.x, 0);
    }
}

}  // namespace
}  // namespace qv
