/*
 * Steps small hand-built dungeons at a fixed rate and checks the world's state and event list
 * after exact step counts. The tests put the player straight onto a position, flip flags such as
 * alive or hasKey, then step with empty input, so outcomes rest on room rules rather than on play.
 * A room change takes one step to start a passage and 28 to run it, with the room swapped at the
 * 14th; many tests wait exactly 29 steps for that. Events are cleared between phases so that
 * counts belong to one step or one log. The later tests call removal, id, cell and door queries
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WorldFixtures.h"
#include "world/Dungeon.h"
#include "world/GameWorld.h"

namespace qv {
namespace {

using fixture::boxRoom;
using fixture::link;

int countKind(const std::vector<GameEvent>& events, GameEventKind kind) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const GameEvent& e) { return e.kind() == kind; }));
}

// Keeps the order as well as the number of events, so comparing the result with a full list also
// fails on an extra or swapped event.
std::vector<GameEventKind> kinds(const std::vector<GameEvent>& events) {
    std::vector<GameEventKind> out;
    for (const GameEvent& e : events) out.push_back(e.kind());
    return out;
}

// Steps without input, draining the events each step into `log` when given.
void stepIdle(GameWorld& world, int n, std::vector<GameEvent>* log = nullptr) {
    // The list is emptied after every step even without a log, so world.events is empty when this
    // returns. A test that needs the events of the last step has to pass a log or call step
    // itself.
    for (int i = 0; i < n; ++i) {
        world.step(InputIntent{});
        if (log) log->insert(log->end(), world.events.begin(), world.events.end());
        world.events.clear();
    }
}

// Only the flags change here: no damage is dealt, and the dead stay in the list until a step
// removes them. Wave and clear checks therefore see the result in the next step, not at once.
void killAll(GameWorld& world) {
    for (Enemy& e : world.enemies) e.alive = false;
}

// Start room 0 with a combat room 1 to its north, which holds two wave-0 enemies and one in
// wave 1, at depth `depth`.
Dungeon wavesDungeon(int depth = 1) {
    // The wave-1 enemy is listed between the two wave-0 ones on purpose of order: the charger is
    // third in the list but second in its wave, so spawn delays counted by list position would
    // show up as wrong.
    Dungeon d = fixture::twoRooms();
    Room& r = d.rooms[1];
    r.depth = depth;
    r.spawns = {
        {EnemyKind::chaser, false, 3, 3, 0},
        {EnemyKind::ranged, true, 10, 5, 1},
        {EnemyKind::charger, false, 11, 3, 0},
    };
    return d;
}

// Walks the player out through the north door of the current room and waits out the passage.
void passNorth(GameWorld& world) {
    // Cells are 64 units wide, so y 560 lies in row 8 (512 to 576), the row of the north door. One
    // step starts the passage and 28 more finish it. A failed ASSERT returns from this helper
    // only; the calling test runs on.
    world.player.pos = {480, 560};
    stepIdle(world, 1);
    ASSERT_TRUE(world.transition.has_value());
    stepIdle(world, 28);
    ASSERT_FALSE(world.transition.has_value());
}

// Building the world already enters the start room: it queues one RoomEntered and marks the room
// visited and cleared, so its doors are open. No entity id has been given out yet, hence nextID 1.
TEST(GameWorldStart, StandsInTheStartRoom) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    EXPECT_EQ(world.roomIndex, world.dungeon.startRoom);
    EXPECT_EQ(world.player.pos, Vec2(480, 288));
    ASSERT_EQ(world.events.size(), 1u);
    const auto* entered = world.events[0].as<event::RoomEntered>();
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->index, world.dungeon.startRoom);
    EXPECT_EQ(entered->kind, RoomKind::start);
    EXPECT_TRUE(entered->firstVisit);
    EXPECT_FALSE(world.combatLocked);
    EXPECT_TRUE(world.roomStates[0].cleared);
    EXPECT_TRUE(world.roomStates[0].visited);
    EXPECT_EQ(world.stats.roomsCleared, 0);  // an empty room is not a won fight
    EXPECT_TRUE(world.stats.clearedRooms.empty());
    EXPECT_EQ(world.stats.visitedRooms, std::vector<std::int64_t>{0});
    EXPECT_EQ(world.nextID, 1);
    EXPECT_EQ(world.stepCount, 0);
    EXPECT_FALSE(world.flow.valid);
    EXPECT_EQ(world.flow.targetX, -1);
    EXPECT_EQ(world.player.hp, 6);
}

// Health counts half hearts, so 1 of 6 is half a heart out of three. Only the current health is
// lowered; the maximum stays.
TEST(GameWorldStart, FragileStartsWithOneHalfHeart) {
    RunConfig c = fixture::config();
    c.fragile = true;
    GameWorld world(fixture::twoRooms(), c);
    EXPECT_EQ(world.player.hp, 1);
    EXPECT_EQ(world.player.maxHP, 6);
}

TEST(GameWorldStart, GeneratorIsSeededApartFromTheDungeon) {
    GameWorld world(fixture::twoRooms(), fixture::config(12345));
    // Rebuilds the expected generator by hand: the run seed is xored with one constant, another is
    // added, and the splitmix64 result seeds SeededRandom. The second check makes sure this
    // differs from seeding with 12345 directly.
    std::uint64_t x = (12345ULL ^ 0xA5A55A5ADEADBEEFULL) + 0x9E3779B97F4A7C15ULL;
    EXPECT_EQ(world.rng, SeededRandom::init(splitmix64(x)));
    EXPECT_NE(world.rng, SeededRandom::init(12345));
}

// The velocity starts at 30 so that its reset at the room swap is visible. During the passage
// stepCount goes on while elapsed stands still; the first step after it moves elapsed again.
TEST(GameWorldTransition, NorthDoorPassageTakes28Steps) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    world.events.clear();
    world.player.pos = {480, 560};
    world.player.vel = {0, 30};
    world.step(InputIntent{});
    ASSERT_TRUE(world.transition.has_value());
    EXPECT_EQ(world.transition->from, 0);
    EXPECT_EQ(world.transition->to, 1);
    EXPECT_EQ(world.transition->exit, Direction::north);
    const double elapsedBefore = world.elapsed;
    const std::int64_t stepsBefore = world.stepCount;
    world.events.clear();

    for (int i = 1; i <= 28; ++i) {
        world.step(InputIntent{});
        SCOPED_TRACE(i);
        // Steps 1 to 13 still belong to the old room and the 14th swaps it, placing the player and
        // sending RoomEntered in that same step. The transition itself lasts until the 28th, so
        // for the second half the player is in the new room but not yet playing.
        EXPECT_EQ(world.roomIndex, i < 14 ? 0 : 1);
        EXPECT_EQ(world.transition.has_value(), i < 28);
        if (i == 14) {
            EXPECT_EQ(world.player.pos, Vec2(480, 96));
            EXPECT_EQ(world.player.aim, Vec2(0, 1));
            EXPECT_EQ(world.player.vel, Vec2(0, 0));
            EXPECT_EQ(countKind(world.events, GameEventKind::roomEntered), 1);
        }
    }
    EXPECT_EQ(world.elapsed, elapsedBefore);
    EXPECT_EQ(world.stepCount, stepsBefore + 28);
    world.step(InputIntent{});
    EXPECT_GT(world.elapsed, elapsedBefore);
}

TEST(GameWorldTransition, EntryPointsOppositeTheExit) {
    struct Row {
        Direction exit;
        Vec2 at;   // where the player stands to leave
        Vec2 entry;
        Vec2 aim;
    };
    // The entry point lies one and a half cells (96 units) inside the wall opposite the exit:
    // leaving north enters at y 96, leaving south at 576 - 96 = 480, leaving west at x 960 - 96 =
    // 864. The aim points the way the player was going.
    const Row rows[] = {
        {Direction::north, {480, 560}, {480, 96}, {0, 1}},
        {Direction::east, {944, 288}, {96, 288}, {1, 0}},
        {Direction::south, {480, 16}, {480, 480}, {0, -1}},
        {Direction::west, {16, 288}, {864, 288}, {-1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.exit));
        Dungeon d;
        d.rooms = {boxRoom(0, 2, 2, RoomKind::start), boxRoom(1, 2, 2, RoomKind::treasure, 1)};
        link(d, 0, 1, row.exit);
        GameWorld world(d, fixture::config());
        world.player.pos = row.at;
        stepIdle(world, 1 + 28);
        EXPECT_EQ(world.roomIndex, 1);
        EXPECT_FALSE(world.transition.has_value());
        EXPECT_EQ(world.player.pos, row.entry);
        EXPECT_EQ(world.player.aim, row.aim);
    }
}

// Leaving a room stores its uncollected pickups in its room state, and coming back moves them into
// the world again. The collected copy must be dropped on the way, so one of the two remains.
TEST(GameWorldRooms, ReenteringAClearedRoomRestoresItsPickups) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    Pickup coin;
    coin.id = world.newEntityID();
    coin.kind = PickupKind::coin(1);
    coin.pos = {200, 200};
    coin.age = 1.5;
    Pickup taken = coin;
    taken.id = world.newEntityID();
    taken.collected = true;
    world.pickups = {coin, taken};
    passNorth(world);
    EXPECT_EQ(world.roomIndex, 1);
    EXPECT_TRUE(world.pickups.empty());
    ASSERT_EQ(world.roomStates[0].pickups.size(), 1u);

    // Back south into the start room.
    std::vector<GameEvent> log;
    world.player.pos = {480, 16};
    // 29 steps: one to start the passage south and 28 to run it.
    stepIdle(world, 29, &log);
    EXPECT_EQ(world.roomIndex, 0);
    ASSERT_EQ(world.pickups.size(), 1u);
    EXPECT_EQ(world.pickups[0].pos, Vec2(200, 200));
    // It aged in the one playing step that took the player out, and never while away.
    EXPECT_EQ(world.pickups[0].age, 1.5 + kStepDt);
    // The stored list is emptied on return, so a pickup is held in one place at a time and cannot
    // come back twice.
    EXPECT_TRUE(world.roomStates[0].pickups.empty());
    ASSERT_EQ(countKind(log, GameEventKind::roomEntered), 1);
    for (const GameEvent& e : log) {
        if (auto* entered = e.as<event::RoomEntered>()) {
            EXPECT_FALSE(entered->firstVisit);
        }
    }
    EXPECT_EQ(countKind(log, GameEventKind::roomLocked), 0);
    EXPECT_TRUE(world.enemies.empty());
    EXPECT_EQ(world.stats.visitedRooms, (std::vector<std::int64_t>{0, 1}));
}

// Ids start at 2 and follow spawn order within the wave. The delay is 0.85 plus 0.12 for each
// earlier enemy of the same wave. Both values are still exact after 14 further passage steps,
// which shows that spawn timers do not run during a passage. Tile (3, 3) gives its centre, 3.5 *
// 64 = 224.
TEST(GameWorldWaves, SpawnDelaysIdsAndEvents) {
    GameWorld world(wavesDungeon(), fixture::config());
    passNorth(world);
    ASSERT_EQ(world.enemies.size(), 2u);
    EXPECT_EQ(world.enemies[0].spawnTimer, 0.85);
    EXPECT_EQ(world.enemies[1].spawnTimer, 0.85 + 0.12);
    EXPECT_EQ(world.enemies[0].id, 2);
    EXPECT_EQ(world.enemies[1].id, 3);
    EXPECT_EQ(world.enemies[0].pos, Vec2(224, 224));
    EXPECT_EQ(world.enemies[1].kind, EnemyKind::charger);
    EXPECT_TRUE(world.combatLocked);
}

TEST(GameWorldWaves, EventOrderOnEnteringAFightRoom) {
    GameWorld world(wavesDungeon(), fixture::config());
    // Keeps the start room's own RoomEntered out of the log.
    world.events.clear();
    world.player.pos = {480, 560};
    std::vector<GameEvent> log;
    // One step starts the passage and the 14th after it swaps the room, so the log ends with the
    // step of arrival. The lock is reported after the enemies it is for.
    stepIdle(world, 15, &log);
    EXPECT_EQ(kinds(log), (std::vector<GameEventKind>{GameEventKind::roomEntered, GameEventKind::enemySpawning,
                                                      GameEventKind::enemySpawning, GameEventKind::roomLocked}));
}

TEST(GameWorldWaves, EnemyTableAndDepthMultiplier) {
    struct Row {
        EnemyKind kind;
        bool elite;
        int depth;
        double radius, hp, speed;
    };
    // Health grows by 0.12 for each depth beyond the first: at depth 2 the charger's 7 becomes 7 *
    // 1.12 = 7.84, at depth 3 the ranged enemy's 3.5 becomes 3.5 * 1.24 = 4.34. Radius and speed
    // are expected as plain table values.
    const Row rows[] = {
        {EnemyKind::chaser, false, 1, 16, 4, 128},   {EnemyKind::chaser, true, 0, 22, 11, 150},
        {EnemyKind::ranged, false, 3, 16, 3.5 * 1.24, 92}, {EnemyKind::ranged, true, 1, 21, 9, 100},
        {EnemyKind::charger, false, 2, 21, 7 * 1.12, 72},  {EnemyKind::charger, true, 3, 27, 16 * 1.24, 80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind) * 10 + row.elite);
        Dungeon d = fixture::twoRooms();
        d.rooms[1].depth = row.depth;
        d.rooms[1].spawns = {{row.kind, row.elite, 5, 5, 0}};
        GameWorld world(d, fixture::config(99));
        // A copy of the generator, taken before any step, predicts the enemy's seed without
        // disturbing the world. It matches only while nothing else draws a number before the first
        // spawn, so a new draw on the way into a room breaks this test.
        SeededRandom expected = world.rng;
        const double seed = 2 * expected.nextDouble();
        world.player.pos = {480, 560};
        // Stops in the very step that spawns the enemy; stepping further would risk comparing
        // values that have begun to run down.
        stepIdle(world, 15);
        ASSERT_EQ(world.enemies.size(), 1u);
        const Enemy& e = world.enemies[0];
        EXPECT_EQ(e.radius, row.radius);
        EXPECT_DOUBLE_EQ(e.hp, row.hp);
        EXPECT_EQ(e.maxHP, e.hp);
        EXPECT_EQ(e.speed, row.speed);
        EXPECT_EQ(e.animSeed, seed);
        // The seed lies in [0, 2) and its fraction also staggers the first attack: a seed of 1.3
        // gives a ranged enemy 1.2 + 0.3 = 1.5 and a charger 1.3. Chasers take a fixed 1.5.
        const double frac = seed - std::trunc(seed);
        const double cooldown = row.kind == EnemyKind::chaser ? 1.5 : row.kind == EnemyKind::ranged ? 1.2 + frac : 1.0 + frac;
        EXPECT_EQ(e.attackCooldown, cooldown);
        EXPECT_EQ(e.state, EnemyState::idle);
        EXPECT_FALSE(e.isMinion);
        EXPECT_EQ(e.strafeSign, 1);
        EXPECT_EQ(e.lockedDir, Vec2(1, 0));
    }
}

// The table test allows a few units in the last place; this one demands the exact double that 1 +
// 0.12 * (depth - 1) yields, so rewriting the formula in another order of operations can fail
// here.
TEST(GameWorldWaves, HealthMultiplierIsExactAtDepthThree) {
    Dungeon d = fixture::twoRooms();
    d.rooms[1].depth = 3;
    d.rooms[1].spawns = {{EnemyKind::chaser, false, 5, 5, 0}};
    GameWorld world(d, fixture::config());
    world.player.pos = {480, 560};
    stepIdle(world, 15);
    ASSERT_EQ(world.enemies.size(), 1u);
    EXPECT_EQ(world.enemies[0].hp, 4 * (1 + 0.12 * 2));
}

TEST(GameWorldWaves, NextWaveIn42ndStepAndClearWithTheLastKill) {
    GameWorld world(wavesDungeon(), fixture::config());
    passNorth(world);
    stepIdle(world, 5);
    ASSERT_EQ(world.enemies.size(), 2u);

    killAll(world);  // the last wave-0 enemy dies in the next step
    // Step 1 is the one that finds the wave dead. Nothing arrives for 41 steps, and the next wave
    // comes in the 42nd, about 0.7 seconds at 60 steps a second. Clearing the events at the end of
    // each pass makes the count belong to one step.
    for (int step = 1; step <= 42; ++step) {
        world.step(InputIntent{});
        SCOPED_TRACE(step);
        const bool arrived = countKind(world.events, GameEventKind::waveIncoming) == 1;
        EXPECT_EQ(arrived, step == 42);
        if (step == 42) {
            EXPECT_EQ(kinds(world.events),
                      (std::vector<GameEventKind>{GameEventKind::enemySpawning, GameEventKind::waveIncoming}));
            ASSERT_EQ(world.enemies.size(), 1u);
            EXPECT_TRUE(world.enemies[0].elite);
            // The delay counts positions within the new wave, so its first enemy gets 0.85 again.
            EXPECT_EQ(world.enemies[0].spawnTimer, 0.85);
            EXPECT_EQ(world.waveIndex, 1);
            EXPECT_EQ(world.waveDelay, 0);
        }
        world.events.clear();
    }
    EXPECT_TRUE(world.combatLocked);

    // The last enemy is still in its spawn delay, yet its death counts. With no wave left, the
    // room clears in the next step without another pause.
    killAll(world);
    world.step(InputIntent{});
    EXPECT_EQ(countKind(world.events, GameEventKind::roomCleared), 1);
    EXPECT_FALSE(world.combatLocked);
    EXPECT_TRUE(world.roomStates[1].cleared);
    EXPECT_EQ(world.stats.roomsCleared, 1);
    EXPECT_EQ(world.stats.clearedRooms, std::vector<std::int64_t>{1});
    EXPECT_TRUE(world.enemies.empty());

    // A cleared room is never cleared again.
    world.events.clear();
    stepIdle(world, 60);
    EXPECT_EQ(world.stats.roomsCleared, 1);
}

// One of the two enemies stays alive while 120 steps pass, far more than the 42 a new wave needs.
// waveDelay still at 0 shows that the pause has not even begun.
TEST(GameWorldWaves, EnemiesInTheirSpawnDelayStillHoldTheWave) {
    GameWorld world(wavesDungeon(), fixture::config());
    passNorth(world);
    world.enemies[0].alive = false;
    stepIdle(world, 120);
    EXPECT_EQ(world.waveIndex, 0);
    EXPECT_EQ(world.waveDelay, 0);
}

TEST(GameWorldDoors, ShutDuringAFight) {
    GameWorld world(wavesDungeon(), fixture::config());
    passNorth(world);
    ASSERT_TRUE(world.combatLocked);
    EXPECT_TRUE(world.isBlocked(7, 0));   // the south door cell
    EXPECT_TRUE(world.isBlocked(7, -1));  // and beyond it
    EXPECT_TRUE(world.isBlocked(7, 8));   // a wall: room 1 has no north door
    // Standing beyond the door does not start a passage while the doors are shut.
    world.player.pos = {480, 10};
    stepIdle(world, 1);
    EXPECT_FALSE(world.transition.has_value());
    EXPECT_EQ(world.roomIndex, 1);

    // Moves the player out of the doorway first; otherwise the opening of the doors would start a
    // passage and the checks below would see a different state.
    world.player.pos = {480, 288};
    killAll(world);
    // The second wave arrives in step 42, and one more step leaves its enemy in the list for the
    // next killAll. The step after that clears the room.
    stepIdle(world, 43);
    killAll(world);
    stepIdle(world, 1);
    ASSERT_FALSE(world.combatLocked);
    EXPECT_FALSE(world.isBlocked(7, 0));
    EXPECT_FALSE(world.isBlocked(7, -1));
    // Only the column of the door is open beyond the edge: its neighbour (6, -1), the far side of
    // the doorless east wall and the corner stay blocked.
    EXPECT_TRUE(world.isBlocked(6, -1));
    EXPECT_TRUE(world.isBlocked(15, 4));
    EXPECT_TRUE(world.isBlocked(0, 0));
    EXPECT_FALSE(world.isBlocked(5, 5));
}

// The player enters at y 96 and the shut door's cell ends at y 64, so with a radius of 18 the walk
// stops at 82, only 14 units on. The check inside the loop catches a passage started in any step
// along the way.
TEST(GameWorldDoors, WalkingIntoAShutDoorStopsAtItsEdge) {
    RunConfig c = fixture::config();
    c.assist = true;
    GameWorld world(wavesDungeon(), c);
    passNorth(world);
    ASSERT_TRUE(world.combatLocked);
    InputIntent south;
    south.move = {0, -1};
    for (int i = 0; i < 120; ++i) {
        world.step(south);
        ASSERT_FALSE(world.transition.has_value());
    }
    // The door cell (7, 0) is solid: the player's edge rests on its top.
    EXPECT_NEAR(world.player.pos.y, 64 + 18, 1e-9);
    EXPECT_EQ(world.roomIndex, 1);
}

// A door that is open in play counts as solid from the step that starts the passage, so isBlocked
// depends on the world's current phase as well as on the map.
TEST(GameWorldDoors, DoorCellsDuringATransition) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    EXPECT_FALSE(world.isBlocked(7, 8));
    EXPECT_FALSE(world.isBlocked(7, 9));
    world.player.pos = {480, 560};
    stepIdle(world, 1);
    ASSERT_TRUE(world.transition.has_value());
    EXPECT_TRUE(world.isBlocked(7, 8));
    EXPECT_TRUE(world.isBlocked(7, 9));
}

// Start room 0, key room 1 east of it, boss room 2 north of the start behind a locked door.
Dungeon lockedDungeon() {
    Dungeon d;
    d.rooms = {boxRoom(0, 2, 2, RoomKind::start), boxRoom(1, 3, 2, RoomKind::key, 1),
               boxRoom(2, 2, 3, RoomKind::boss, 1)};
    d.bossRoom = 2;
    d.keyRoom = 1;
    d.rooms[1].dropsKey = true;
    // The single enemy gives the room a fight to win; the key drops when that fight is cleared. It
    // also takes id 2, which the key tests rely on.
    d.rooms[1].spawns = {{EnemyKind::chaser, false, 10, 2, 0}};
    link(d, 0, 1, Direction::east);
    link(d, 0, 2, Direction::north, true);
    return d;
}

TEST(GameWorldDoors, LockedDoorBumpsOncePerPause) {
    GameWorld world(lockedDungeon(), fixture::config());
    EXPECT_TRUE(world.isBlocked(7, 8));
    world.player.pos = {480, 480};  // 64 from the door centre
    std::vector<GameEvent> log;
    // The door cell (7, 8) has its centre at (480, 544). The first bump comes at once and the
    // pause covers the rest of these 150 steps, or 2.5 seconds. The next bump falls in one of the
    // two steps after, a margin for rounding in the summed step times.
    stepIdle(world, 150, &log);
    EXPECT_EQ(countKind(log, GameEventKind::lockedDoorBump), 1);
    EXPECT_FALSE(world.transition.has_value());
    stepIdle(world, 2, &log);
    EXPECT_EQ(countKind(log, GameEventKind::lockedDoorBump), 2);
    for (const GameEvent& e : log) {
        if (auto* bump = e.as<event::LockedDoorBump>()) {
            EXPECT_EQ(bump->pos, Vec2(480, 544));
        }
    }

    // Beyond the reach, nothing.
    GameWorld far(lockedDungeon(), fixture::config());
    far.player.pos = {480, 544 - 78.8};
    far.events.clear();
    stepIdle(far, 10, &log);
    EXPECT_EQ(countKind(far.events, GameEventKind::lockedDoorBump), 0);
}

// Standing in front of the door with the key unlocks it without starting a passage, since the
// player is still in row 7. The log runs on through the walk into the boss room, so the second
// count of 1 shows that the door is unlocked once and not again on passing.
TEST(GameWorldDoors, TheKeyOpensTheLockedDoor) {
    GameWorld world(lockedDungeon(), fixture::config());
    world.hasKey = true;
    world.player.pos = {480, 480};
    std::vector<GameEvent> log;
    stepIdle(world, 1, &log);
    EXPECT_TRUE(world.bossDoorUnlocked);
    EXPECT_EQ(countKind(log, GameEventKind::doorUnlocked), 1);
    EXPECT_EQ(countKind(log, GameEventKind::lockedDoorBump), 0);
    EXPECT_FALSE(world.transition.has_value());
    EXPECT_FALSE(world.isBlocked(7, 8));
    EXPECT_FALSE(world.isBlocked(7, 9));

    world.player.pos = {480, 560};
    stepIdle(world, 29, &log);
    EXPECT_EQ(world.roomIndex, 2);
    EXPECT_EQ(countKind(log, GameEventKind::doorUnlocked), 1);
    EXPECT_EQ(countKind(log, GameEventKind::bossIntro), 1);
    ASSERT_TRUE(world.boss.has_value());
    EXPECT_EQ(world.boss->pos, Vec2(480, 352));
    EXPECT_EQ(world.boss->state, BossState::intro);
    EXPECT_TRUE(world.combatLocked);
    EXPECT_EQ(world.stats.bossPhaseReached, 1);
    // The boss room never clears through its waves.
    stepIdle(world, 200);
    // The boss room has no spawns, so an empty enemy list must not count as a won fight while the
    // boss lives. The intro timer stops after first passing zero, which leaves it less than one
    // step below.
    EXPECT_TRUE(world.combatLocked);
    EXPECT_LT(world.bossIntroTimer, 0.0);
    EXPECT_GT(world.bossIntroTimer, -1.0 / 60.0);
}

TEST(GameWorldKey, DropsOnTheFloorCellNearestTheCentre) {
    struct Row {
        std::vector<TileCoord> pillars;
        Vec2 key;
    };
    // The centre cell (7, 4) comes first. Its four neighbours are equally far, so the lower row
    // wins and, within a row, the lower column: (7, 3), then (6, 4), then (8, 4), which beats (7,
    // 5) by its row. Each row blocks the previous winner to reveal the next.
    const Row rows[] = {
        {{}, {480, 288}},
        {{{7, 4}}, {480, 224}},                  // (7, 3): the lowest row wins the tie
        {{{7, 4}, {7, 3}}, {416, 288}},          // then (6, 4), left of (8, 4)
        {{{7, 4}, {7, 3}, {6, 4}}, {544, 288}},  // then (8, 4)
    };
    for (const Row& row : rows) {
        Dungeon d = lockedDungeon();
        for (TileCoord p : row.pillars) fixture::setTile(d.rooms[1], p.x, p.y, kTilePillar);
        GameWorld world(d, fixture::config());
        world.player.pos = {944, 288};
        stepIdle(world, 29);
        ASSERT_EQ(world.roomIndex, 1);
        killAll(world);
        world.step(InputIntent{});
        // Clearing and key drop happen in the same step and in this order.
        EXPECT_EQ(kinds(world.events), (std::vector<GameEventKind>{GameEventKind::roomCleared, GameEventKind::keySpawned}));
        ASSERT_EQ(world.pickups.size(), 1u);
        const Pickup& key = world.pickups[0];
        EXPECT_EQ(key.kind, PickupKind::key());
        EXPECT_EQ(key.pos, row.key);
        EXPECT_EQ(key.id, 3);  // after the one enemy
        EXPECT_EQ(key.vel, Vec2(0, 0));
        EXPECT_EQ(world.events[1].as<event::KeySpawned>()->pos, row.key);
    }
}

// With pillars on every inner cell, 13 by 7, the search finds nothing and the key falls back to
// the room's centre point, even though that lies in a pillar.
TEST(GameWorldKey, ARoomWithoutFloorDropsAtTheCentrePoint) {
    Dungeon d = lockedDungeon();
    for (int y = 1; y <= 7; ++y)
        for (int x = 1; x <= 13; ++x) fixture::setTile(d.rooms[1], x, y, kTilePillar);
    GameWorld world(d, fixture::config());
    world.player.pos = {944, 288};
    stepIdle(world, 29);
    killAll(world);
    world.step(InputIntent{});
    ASSERT_EQ(world.pickups.size(), 1u);
    EXPECT_EQ(world.pickups[0].pos, Vec2(480, 288));
}

// Re-entry must take the key from the room's stored pickups and not drop a new one: the room is
// already cleared, so there is one key and no second KeySpawned.
TEST(GameWorldKey, LeftLyingItStaysWithTheRoom) {
    GameWorld world(lockedDungeon(), fixture::config());
    world.player.pos = {944, 288};
    stepIdle(world, 29);
    killAll(world);
    stepIdle(world, 1);
    ASSERT_EQ(world.pickups.size(), 1u);
    world.player.pos = {16, 288};
    stepIdle(world, 29);
    ASSERT_EQ(world.roomIndex, 0);
    ASSERT_EQ(world.roomStates[1].pickups.size(), 1u);
    world.player.pos = {944, 288};
    std::vector<GameEvent> log;
    stepIdle(world, 29, &log);
    ASSERT_EQ(world.roomIndex, 1);
    ASSERT_EQ(world.pickups.size(), 1u);
    EXPECT_EQ(world.pickups[0].kind, PickupKind::key());
    EXPECT_EQ(countKind(log, GameEventKind::keySpawned), 0);
}

TEST(GameWorldChest, BuiltFromTheRoomsSpawn) {
    Dungeon d = fixture::twoRooms();
    d.rooms[1].kind = RoomKind::treasure;
    d.rooms[1].chest = ChestSpawn{7, 4, Rarity::epic, 5};
    GameWorld world(d, fixture::config());
    passNorth(world);
    ASSERT_TRUE(world.chest.has_value());
    EXPECT_EQ(world.chest->pos, Vec2(480, 288));
    EXPECT_EQ(world.chest->item, LootItem::pick(Rarity::epic, 5));
    EXPECT_FALSE(world.chest->opened);
    // Sets the flag in the room state, not on the chest. The chest is gone in the start room and
    // built anew on return, so its opened state can come only from there. The room has no enemies,
    // which lets the player walk out at once.
    world.roomStates[1].chestOpened = true;
    world.player.pos = {480, 16};
    stepIdle(world, 29);
    EXPECT_FALSE(world.chest.has_value());
    passNorth(world);
    ASSERT_TRUE(world.chest.has_value());
    EXPECT_TRUE(world.chest->opened);
}

TEST(GameWorldEnd, ForceDeath) {
    GameWorld world(wavesDungeon(), fixture::config());
    passNorth(world);
    world.events.clear();
    world.player.hp = 0;
    world.forceDeath();
    ASSERT_TRUE(world.outcome.has_value());
    EXPECT_EQ(*world.outcome, RunOutcome::death);
    // Room index 1 is recorded as 2 here, so the value is not the plain index.
    EXPECT_EQ(world.stats.deathRoom, 2);
    ASSERT_EQ(world.events.size(), 1u);
    EXPECT_EQ(world.events[0].as<event::PlayerDied>()->pos, world.player.pos);

    // Only the ending clock, shots and clouds run now.
    const double elapsed = world.elapsed;
    // After the outcome is set, steps advance outcomeTime and leave elapsed alone.
    stepIdle(world, 10);
    EXPECT_EQ(world.elapsed, elapsed);
    EXPECT_DOUBLE_EQ(world.outcomeTime, 10.0 / 60.0);

    world.events.clear();
    // A second call finds an outcome and does nothing, so a death is reported once.
    world.forceDeath();
    EXPECT_TRUE(world.events.empty());
}

// The first outcome stands: a later death leaves no death room and no event behind.
TEST(GameWorldEnd, ForceDeathAfterAVictoryChangesNothing) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    world.outcome = RunOutcome::victory;
    world.events.clear();
    world.forceDeath();
    EXPECT_EQ(*world.outcome, RunOutcome::victory);
    EXPECT_FALSE(world.stats.deathRoom.has_value());
    EXPECT_TRUE(world.events.empty());
}

TEST(GameWorldEnd, RemoveDeadKeepsTheOrderOfTheRest) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    // Each pass takes four ids in turn, starting at 2, so enemies get 2, 6, 10, 14, projectiles 3,
    // 7, 11, 15, hazards 4 to 16 and pickups 5 to 17. The expected lists follow from the flags:
    // enemies 0 and 2 live, giving 2 and 10.
    for (int i = 0; i < 4; ++i) {
        Enemy e;
        e.id = world.newEntityID();
        e.alive = i % 2 == 0;
        world.enemies.push_back(e);
        Projectile p;
        p.id = world.newEntityID();
        p.alive = i != 0;
        world.projectiles.push_back(p);
        Hazard h;
        h.id = world.newEntityID();
        h.alive = i == 3;
        world.hazards.push_back(h);
        Pickup k;
        k.id = world.newEntityID();
        k.collected = i == 1;
        world.pickups.push_back(k);
    }
    world.removeDead();
    auto ids = [](const auto& list) {
        std::vector<std::int64_t> out;
        for (const auto& x : list) out.push_back(x.id);
        return out;
    };
    EXPECT_EQ(ids(world.enemies), (std::vector<std::int64_t>{2, 10}));
    EXPECT_EQ(ids(world.projectiles), (std::vector<std::int64_t>{7, 11, 15}));
    EXPECT_EQ(ids(world.hazards), (std::vector<std::int64_t>{16}));
    EXPECT_EQ(ids(world.pickups), (std::vector<std::int64_t>{5, 13, 17}));
}

// The counter is raised before it is returned, so nextID holds the last id given out, not the next
// free one.
TEST(GameWorldIds, SharedCounterStartsAtTwo) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    EXPECT_EQ(world.newEntityID(), 2);
    EXPECT_EQ(world.newEntityID(), 3);
    EXPECT_EQ(world.nextID, 3);
}

// At the largest 64-bit value another increment would overflow, which is undefined for signed
// integers, so the process stops with a message.
TEST(GameWorldIdsDeathTest, ExhaustedCounterStops) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    world.nextID = std::numeric_limits<std::int64_t>::max();
    EXPECT_DEATH(world.newEntityID(), "entity ids are exhausted");
}

TEST(CellOf, FloorsBothAxes) {
    EXPECT_EQ(cellOf({0, 0}), (TileCoord{0, 0}));
    EXPECT_EQ(cellOf({63.999, 64}), (TileCoord{0, 1}));
    // Plain truncation would turn -0.5 / 64 into cell 0, inside the room; flooring gives -1. A
    // point exactly on an edge belongs to the higher cell, so 576 is row 9, beyond the top row 8.
    EXPECT_EQ(cellOf({-0.5, 576}), (TileCoord{-1, 9}));
    EXPECT_EQ(cellOf({959.9, 575.9}), (TileCoord{14, 8}));
}

// Converting a double that is not finite or does not fit into an integer is undefined, so such
// points must end the program before the cast. The texts are matched against its error output.
TEST(CellOfDeathTest, NonFiniteOrHugePointsStop) {
    EXPECT_DEATH(cellOf({std::nan(""), 0}), "not finite");
    EXPECT_DEATH(cellOf({0, std::numeric_limits<double>::infinity()}), "not finite");
    EXPECT_DEATH(cellOf({1e300, 0}), "too far");
}

TEST(DoorAtCell, FindsTheDoorOfTheCell) {
    GameWorld world(lockedDungeon(), fixture::config());
    auto north = world.doorAtCell(7, 8);
    ASSERT_TRUE(north.has_value());
    EXPECT_EQ(north->side, Direction::north);
    EXPECT_EQ(north->toRoom, 2);
    EXPECT_TRUE(north->locked);
    auto east = world.doorAtCell(14, 4);
    ASSERT_TRUE(east.has_value());
    EXPECT_FALSE(east->locked);
    // Cell (7, 0) is where a south door would be, but this room has none, and (5, 5) is inner
    // floor; both give an empty result.
    EXPECT_FALSE(world.doorAtCell(7, 0).has_value());
    EXPECT_FALSE(world.doorAtCell(5, 5).has_value());
}

// The same open door is a wall for fighters and pickups and a way through for the player, both in
// its own cell and in the one beyond. Cell (7, 7), just inside, shows that plain floor stays free
// for all of them.
TEST(SolidCells, FightersAndPickupsNeverUseDoors) {
    GameWorld world(fixture::twoRooms(), fixture::config());
    for (SolidRule rule : {SolidRule::fighter, SolidRule::pickup}) {
        EXPECT_TRUE(world.isSolidCell(rule, 7, 8));
        EXPECT_TRUE(world.isSolidCell(rule, 7, 9));
        EXPECT_TRUE(world.isSolidCell(rule, 0, 0));
        EXPECT_FALSE(world.isSolidCell(rule, 7, 7));
    }
    EXPECT_FALSE(world.isSolidCell(SolidRule::player, 7, 8));
    EXPECT_FALSE(world.isSolidCell(SolidRule::player, 7, 9));
}

}  // namespace
}  // namespace qv
