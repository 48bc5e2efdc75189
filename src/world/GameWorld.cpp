/*
 * Runs the rules of one dungeon run in fixed time steps: the player's passage between rooms, waves
 * of enemies, doors and keys, and the final result. Each step either advances a passage, plays the
 * room, or lets the last shots run out once there is an outcome. checkDoors starts a passage,
 * advanceTransition swaps the room halfway through it, and enterRoom sets up the new one. What
 * must outlast a visit is kept in roomStates; the live lists hold the current room alone.
 * combatLocked ties fights to doors: while it is set, no door lets the player through.
 */
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "world/Fatal.h"

namespace qv {

namespace {

constexpr double kTransitionSwitch = 0.23;  // the room changes halfway through a passage
constexpr double kTransitionEnd = 0.46;
// Counted only while no enemy is alive, so it is the pause after a wave's last death.
constexpr double kWaveGap = 0.7;
// Measured from the door's centre. The north entry point (480, 480) is 64 from the centre (480,
// 544), so a player standing there is already within reach.
constexpr double kLockedDoorReach = 78.8;
constexpr double kLockedBumpPause = 2.5;
constexpr double kBossIntro = 2.2;
const Vec2 kBossStart{480, 352};

// Indexed by the direction's raw value, so the rows must keep this order. y grows northward: the
// north door is in row 8, the south door in row 0. The last point of each row lies 64 inside the
// door's centre.
const DoorGeometry kDoorGeometry[4] = {
    {{7, 8}, {480, 544}, {7, 9}, {0, 1}, {480, 480}},    // north
    {{14, 4}, {928, 288}, {15, 4}, {1, 0}, {864, 288}},  // east
    {{7, 0}, {480, 32}, {7, -1}, {0, -1}, {480, 96}},    // south
    {{0, 4}, {32, 288}, {-1, 4}, {-1, 0}, {96, 288}},    // west
};

template <class T>
void appendUnlessListed(std::vector<T>& list, T value) {
    // The list keeps the order of first appearance, and a repeated value changes nothing.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

const DoorGeometry& doorGeometry(Direction side) {
    int raw = rawValue(side);
    // Checked before the lookup, since any other raw value would read outside the four rows.
    if (raw < 0 || raw > 3) fatal("doorGeometry: not a direction");
    return kDoorGeometry[raw];
}

std::uint64_t GameWorld::worldSeed(std::uint64_t runSeed) {
    // Unsigned arithmetic wraps, as the seed derivation wants.
    std::uint64_t x = (runSeed ^ 0xA5A55A5ADEADBEEFULL) + 0x9E3779B97F4A7C15ULL;
    // The xor and the wrapping addition are both one-to-one, so different run seeds are still
    // different when they reach the mixer.
    return splitmix64(x);
}

GameWorld::GameWorld(Dungeon dungeon_, RunConfig config_)
    : dungeon(std::move(dungeon_)),
      config(std::move(config_)),
      rng(SeededRandom::init(worldSeed(config.seed))),
      player(Player::init(config.playerClass, kRoomCentre)) {
    // The parameters have been moved from by now, so the checks and set-up read the members.
    if (dungeon.room(dungeon.startRoom) == nullptr) fatal("GameWorld: the dungeon has no start room");
    roomIndex = dungeon.startRoom;
    // Has to come before enterRoom, which refuses an index beyond the end of roomStates.
    roomStates.resize(dungeon.rooms.size());
    if (config.fragile) player.hp = 1;
    enterRoom(dungeon.startRoom);
}

const Room& GameWorld::currentRoom() const {
    const Room* room = dungeon.room(roomIndex);
    if (room == nullptr) fatal("GameWorld: the current room does not exist");
    return *room;
}

std::int64_t GameWorld::newEntityID() {
    // Tested before the increment, because signed overflow is undefined. Enemies and keys draw
    // from this one counter, so their ids never coincide.
    if (nextID == std::numeric_limits<std::int64_t>::max()) fatal("GameWorld: entity ids are exhausted");
    nextID += 1;
    return nextID;
}

// ---- The step ----------------------------------------------------------------------------

void GameWorld::step(const InputIntent& input) {
    const double dt = kStepDt;
    // Counts passages and the ending too, unlike elapsed, which grows only during play.
    stepCount += 1;
    if (transition) {
        // A passage runs alone: nothing moves, the clock stands and nothing is removed.
        advanceTransition(dt);
        return;
    }
    if (!outcome) {
        elapsed += dt;
        lockedBumpCooldown = std::max(0.0, lockedBumpCooldown - dt);
        if (bossIntroTimer > 0) bossIntroTimer -= dt;
        updatePlayer(input, dt);
        // Placed after the player's update and before the enemies', so a field rebuilt here aims
        // at where the player now stands.
        updateFlowField();
        updateEnemies(dt);
        updateBoss(dt);
        updateProjectiles(dt);
        updateHazards(dt);
        updatePickups(dt);
        openNearbyChest();
        // Runs before checkDoors, so a room cleared in this step can be left in the same step.
        updateWaves(dt);
        checkDoors();
    } else {
        // The last shots and clouds play out while the scene shows the ending.
        outcomeTime += dt;
        updateProjectiles(dt);
        updateHazards(dt);
    }
    removeDead();
}

// During a step the dead are only flagged. Erasing shifts the elements that follow, so it waits
// until the loops over these lists are done.
void GameWorld::removeDead() {
    std::erase_if(enemies, [](const Enemy& e) { return !e.alive; });
    std::erase_if(projectiles, [](const Projectile& p) { return !p.alive; });
    std::erase_if(hazards, [](const Hazard& h) { return !h.alive; });
    std::erase_if(pickups, [](const Pickup& p) { return p.collected; });
}

// ---- Rooms -------------------------------------------------------------------------------

void GameWorld::enterRoom(std::int64_t index) {
    const Room* found = dungeon.room(index);
    if (found == nullptr || index >= static_cast<std::int64_t>(roomStates.size()))
        fatal("GameWorld: entering a room that does not exist");
    const Room& room = *found;
    const auto a = static_cast<std::size_t>(index);

    roomIndex = index;
    // Read before the flag is set; otherwise RoomEntered could never report a first visit.
    const bool visitedBefore = roomStates[a].visited;
    roomStates[a].visited = true;
    appendUnlessListed(stats.visitedRooms, static_cast<std::int64_t>(index));

    pickups = std::move(roomStates[a].pickups);
    // A moved-from vector has unspecified contents, so it is emptied explicitly. switchRoom
    // appends to it later and would otherwise store pickups twice.
    roomStates[a].pickups.clear();
    enemies.clear();
    projectiles.clear();
    hazards.clear();
    chest.reset();

    // The chest is rebuilt on each visit from the same rarity and item index; only whether it was
    // opened comes from the room's state.
    if (room.chest) {
        const ChestSpawn& spawn = *room.chest;
        chest = Chest{cellCentre(spawn.tileX, spawn.tileY), LootItem::pick(spawn.rarity, spawn.itemIndex),
                      roomStates[a].chestOpened};
    }

    // The field was built from another room's tiles and must not steer enemies here.
    flow.valid = false;
    waveIndex = 0;
    waveDelay = 0;

    events.push_back(event::RoomEntered{index, room.kind, !visitedBefore});

    // Tested first, so returning to a cleared room brings back neither its boss nor its waves.
    if (roomStates[a].cleared) {
        combatLocked = false;
    } else if (room.kind == RoomKind::boss) {
        combatLocked = true;
        boss = Boss::init(kBossStart);
        bossIntroTimer = kBossIntro;
        stats.bossPhaseReached = std::max<std::int64_t>(1, stats.bossPhaseReached);
        events.push_back(event::BossIntro{});
    } else if (!room.spawns.empty()) {
        combatLocked = true;
        spawnWave(0);
        events.push_back(event::RoomLocked{});
    } else {
        // Nothing to fight: cleared at once, without an event and without counting it.
        combatLocked = false;
        roomStates[a].cleared = true;
    }
}

void GameWorld::advanceTransition(double dt) {
    RoomTransition& tr = *transition;
    const double t = tr.t + dt;
    if (tr.switched) {
        if (t >= kTransitionEnd)
            transition.reset();
        else
            tr.t = t;
        return;
    }
    const bool switchNow = t >= kTransitionSwitch;
    // Copied out because the reset below destroys the passage that tr refers to.
    const std::int64_t to = tr.to;
    const Direction exit = tr.exit;
    // One long step may pass both marks: the passage is then ended and the room still switched.
    // Normally a time of 0.25 switches the room, and later steps only run on to 0.46.
    if (t >= kTransitionEnd) {
        transition.reset();
    } else {
        tr.t = t;
        tr.switched = switchNow;
    }
    if (switchNow) switchRoom(to, exit);
}

void GameWorld::switchRoom(std::int64_t to, Direction exit) {
    // roomIndex still names the room being left, so its pickups must be stored before enterRoom
    // changes it and loads the next room's.
    auto& stored = roomStates[static_cast<std::size_t>(roomIndex)].pickups;
    for (const Pickup& p : pickups)
        if (!p.collected) stored.push_back(p);
    pickups.clear();

    // Leaving by the east door puts the player at the west door's entry (96, 288), aiming along
    // (1, 0), further east.
    player.pos = doorGeometry(opposite(exit)).entry;
    player.vel = {0, 0};
    player.knockback = {0, 0};
    player.dodgeTimer = 0;
    player.aim = doorGeometry(exit).unit;

    enterRoom(to);
}

// ---- Waves -------------------------------------------------------------------------------

void GameWorld::updateWaves(double dt) {
    if (!combatLocked) return;
    const Room& room = currentRoom();
    if (room.kind == RoomKind::boss) return;  // the boss's defeat clears its room
    // Enemies killed in this step are still in the list, as removeDead runs last, so the flag is
    // what counts.
    for (const Enemy& e : enemies)
        if (e.alive) return;

    std::int64_t maxWave = 0;
    for (const EnemySpawn& s : room.spawns) maxWave = std::max<std::int64_t>(maxWave, s.wave);

    // Waves count from 0: with a highest wave of 2, the room clears once wave 2 is dead. A wave
    // number without spawns just costs one more gap.
    if (waveIndex >= maxWave) {
        roomCleared();
        return;
    }
    waveDelay += dt;
    if (waveDelay >= kWaveGap) {
        waveDelay = 0;
        waveIndex += 1;
        spawnWave(waveIndex);
        events.push_back(event::WaveIncoming{});
    }
}

namespace {

struct EnemyStats {
    double radius;
    double hp;
    double speed;
};

// Base values before the depth scaling, which spawnWave applies to hp alone.
EnemyStats enemyStats(EnemyKind kind, bool elite) {
    switch (kind) {
        case EnemyKind::chaser: return elite ? EnemyStats{22, 11, 150} : EnemyStats{16, 4, 128};
        case EnemyKind::ranged: return elite ? EnemyStats{21, 9, 100} : EnemyStats{16, 3.5, 92};
        case EnemyKind::charger: return elite ? EnemyStats{27, 16, 80} : EnemyStats{21, 7, 72};
    }
    fatal("spawnWave: not an enemy kind");
}

}  // namespace

void GameWorld::spawnWave(std::int64_t wave) {
    const Room& room = currentRoom();
    std::int64_t i = 0;
    for (const EnemySpawn& spawn : room.spawns) {
        if (spawn.wave != wave) continue;
        Enemy e;
        e.id = newEntityID();
        e.kind = spawn.kind;
        e.elite = spawn.elite;
        e.isMinion = false;
        e.pos = cellCentre(spawn.tileX, spawn.tileY);
        // Staggers the arrivals: the first enemy of the wave gets 0.85, the second 0.97, the third
        // 1.09.
        e.spawnTimer = 0.85 + 0.12 * static_cast<double>(i);
        // One draw per enemy in spawn-list order; adding a draw or reordering the spawns changes
        // the rest of the run's random sequence.
        e.animSeed = 2 * rng.nextDouble();
        // Depths 0 and 1 give a factor of 1. Depth 3 gives 1.24, so a plain chaser has 4.96 hp
        // instead of 4.
        const double m = 1 + 0.12 * static_cast<double>(std::max(0, room.depth - 1));
        const EnemyStats base = enemyStats(spawn.kind, spawn.elite);
        e.radius = base.radius;
        e.hp = base.hp * m;
        e.maxHP = e.hp;
        e.speed = base.speed;
        // Reuses the fraction of the same draw to spread first attacks: a seed of 1.3 gives a
        // ranged enemy 1.5 and a charger 1.3.
        const double frac = e.animSeed - std::trunc(e.animSeed);
        switch (spawn.kind) {
            case EnemyKind::chaser: e.attackCooldown = 1.5; break;
            case EnemyKind::ranged: e.attackCooldown = 1.2 + frac; break;
            case EnemyKind::charger: e.attackCooldown = 1.0 + frac; break;
        }
        enemies.push_back(e);
        events.push_back(event::EnemySpawning{e.pos, e.elite});
        i += 1;
    }
}

void GameWorld::roomCleared() {
    const Room& room = currentRoom();
    RoomState& state = roomStates[static_cast<std::size_t>(roomIndex)];
    // This also keeps updateWaves from clearing the room again on the next step.
    combatLocked = false;
    state.cleared = true;
    stats.roomsCleared += 1;
    appendUnlessListed(stats.clearedRooms, roomIndex);
    events.push_back(event::RoomCleared{roomIndex});

    if (!room.dropsKey || state.keyCollected) return;
    // The floor cell nearest the room's centre cell (7, 4); the first found wins a tie.
    Vec2 keyPos = kRoomCentre;
    int best = std::numeric_limits<int>::max();
    for (int row = 1; row <= 7; ++row) {
        for (int column = 1; column <= 13; ++column) {
            if (room.tileAt(column, row) != kTileFloor) continue;
            // The squared distance is enough for comparing. If (7, 4) is not floor, (7, 3) at 1
            // wins over (6, 4), (8, 4) and (7, 5), being scanned first. With no floor at all the
            // key stays at the room's centre.
            int d = (column - 7) * (column - 7) + (row - 4) * (row - 4);
            if (d < best) {
                best = d;
                keyPos = cellCentre(column, row);
            }
        }
    }
    Pickup key;
    key.id = newEntityID();
    key.kind = PickupKind::key();
    key.pos = keyPos;
    // From here it is an ordinary pickup, so switchRoom keeps it for a later visit if the player
    // leaves without it.
    pickups.push_back(key);
    events.push_back(event::KeySpawned{keyPos});
}

// ---- Doors -------------------------------------------------------------------------------

void GameWorld::checkDoors() {
    const Room& room = currentRoom();
    const Vec2 p = player.pos;
    for (const Door& door : room.doors) {
        const DoorGeometry& geo = doorGeometry(door.direction);
        // door.locked itself is never changed here; the one flag bossDoorUnlocked overrides it for
        // every locked door.
        if (door.locked && !bossDoorUnlocked) {
            if (combatLocked) continue;
            if (distance(p, geo.centre) < kLockedDoorReach) {
                if (hasKey) {
                    // Unlocking does not start a passage in the same step; from the next step on
                    // the door is treated like an open one.
                    bossDoorUnlocked = true;
                    events.push_back(event::DoorUnlocked{geo.centre});
                } else if (lockedBumpCooldown <= 0) {
                    lockedBumpCooldown = kLockedBumpPause;
                    events.push_back(event::LockedDoorBump{geo.centre});
                }
            }
            continue;
        }
        if (combatLocked || transition) continue;
        // Through the outer 20 points of the wall, within a tile of the doorway's centre line.
        const Vec2 c = kRoomCentre;
        bool left = false;
        switch (door.direction) {
            case Direction::north: left = p.y > 556 && std::abs(p.x - c.x) < kTileSize; break;
            case Direction::east: left = p.x > 940 && std::abs(p.y - c.y) < kTileSize; break;
            case Direction::south: left = p.y < 20 && std::abs(p.x - c.x) < kTileSize; break;
            case Direction::west: left = p.x < 20 && std::abs(p.y - c.y) < kTileSize; break;
        }
        if (left) {
            // Only records the passage. The room changes later, when step hands the transition to
            // advanceTransition.
            transition = RoomTransition{roomIndex, door.toRoom, door.direction, 0, false};
            return;
        }
    }
}

std::optional<DoorAtCell> GameWorld::doorAtCell(int column, int row) const {
    for (const Door& door : currentRoom().doors) {
        const TileCoord cell = doorGeometry(door.direction).cell;
        // Reports the door's own lock flag, so the caller has to weigh it against
        // bossDoorUnlocked, as isBlocked does.
        if (cell.x == column && cell.y == row) return DoorAtCell{door.direction, door.toRoom, door.locked};
    }
    return std::nullopt;
}

bool GameWorld::isBlocked(int column, int row) const {
    auto passable = [this](bool locked) {
        return !combatLocked && !transition && !(locked && !bossDoorUnlocked);
    };
    if (isInsideRoom(column, row)) {
        // The door is asked before the tile, so a doorway's tile code has no say in whether the
        // player may pass.
        if (auto door = doorAtCell(column, row)) return !passable(door->locked);
        return currentRoom().tileAt(column, row) != kTileFloor;
    }
    // The cell just outside a doorway opens and shuts with it, letting the player go far enough
    // out for checkDoors to notice. Everything else outside the room is solid.
    for (const Door& door : currentRoom().doors) {
        const TileCoord beyond = doorGeometry(door.direction).beyond;
        if (beyond.x == column && beyond.y == row) return !passable(door.locked);
    }
    return true;
}

bool GameWorld::isSolidCell(SolidRule rule, int column, int row) const {
    if (rule == SolidRule::player) return isBlocked(column, row);
    // Fighters and pickups never use a door, open or not.
    if (!isInsideRoom(column, row)) return true;
    if (doorAtCell(column, row)) return true;
    return currentRoom().tileAt(column, row) != kTileFloor;
}

// ---- The end of a run --------------------------------------------------------------------

void GameWorld::forceDeath() {
    // The first outcome stands: a later call changes neither it nor the recorded room.
    if (outcome) return;
    outcome = RunOutcome::death;
    outcomeTime = 0;
    // Reported counting from 1, so the room with id 4 is stored as 5.
    stats.deathRoom = static_cast<std::int64_t>(currentRoom().id) + 1;
    events.push_back(event::PlayerDied{player.pos});
}

RunResult GameWorld::makeResult(Date date, Uuid id) const {
    // Works on a copy, so asking for a result in mid-run leaves the world's own statistics
    // untouched.
    RunStats s = stats;
    const bool victory = outcome && *outcome == RunOutcome::victory;
    // A run ended any other way (abandoned, or asked for before the end) counts as a death here.
    if (!victory && !s.deathRoom) s.deathRoom = static_cast<std::int64_t>(currentRoom().id) + 1;

    RunResult r;
    r.id = id;
    r.date = date;
    r.mode = config.mode;
    r.seed = config.seed;
    r.playerClass = config.playerClass;
    r.trail = config.trail;
    r.outcome = outcome ? *outcome : RunOutcome::death;
    r.seconds = elapsed;
    // Scored before s is moved into the result; after that move only r.stats may be read.
    r.score = ScoreBreakdown::forRun(s, victory, elapsed, player.hp);
    r.stats = std::move(s);
    r.halfHeartsLeft = player.hp;
    r.recordRooms(dungeon);
    r.bossPhaseReached = r.stats.bossPhaseReached;
    return r;
}

}  // namespace qv
