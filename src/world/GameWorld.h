#pragma once

// The simulation root of one run. Built from a generated dungeon and a run configuration, it
// advances only when its owner calls step, always by exactly 1/60 s, and reports what happened
// through `events`. It never calls out: no drawing, sound, clock, storage or threads, and every
// random choice comes from its own generator `rng`, drawn in the fixed order of the rules.
//
// The rules live in several files, one per area:
//   GameWorld.cpp            construction, the step, rooms, doors, waves, passability, result
//   Sight.cpp                line of sight, clear path, clear shot, the flow field update
//   GameWorldPlayer.cpp      the player's step and class attacks; hits on enemies, boss, player
//   GameWorldProjectiles.cpp shots, hazards, pickups, drops and the chest
//   GameWorldEnemies.cpp     enemy behaviour
//   GameWorldBoss.cpp        boss behaviour
//
// Entity lists may grow while a rule walks them (a kill drops pickups, a boss hit spawns a
// ring hazard, a summon adds enemies): walk them by index over the count taken when the walk
// began, and never hold a reference across a call that may append to the same list. Dead
// entities stay in their lists, flagged, until removeDead at the end of the step.

#include <cstdint>
#include <optional>
#include <vector>

#include "world/Date.h"
#include "world/Dungeon.h"
#include "world/Entities.h"
#include "world/FlowField.h"
#include "world/GameEvent.h"
#include "world/Loot.h"
#include "world/RunConfig.h"
#include "world/RunResult.h"
#include "world/Scoring.h"
#include "world/SeededRandom.h"
#include "world/Vec2.h"

namespace qv {

// Every world step is this long.
inline constexpr double kStepDt = 1.0 / 60.0;

// The fixed geometry of a door in each wall.
struct DoorGeometry {
    TileCoord cell;     // the door cell in the outer ring
    Vec2 centre;        // centre of the door cell
    TileCoord beyond;   // the cell just outside the room
    Vec2 unit;          // unit vector pointing out of the room through this wall
    Vec2 entry;         // where a player arriving through this wall is put
};
const DoorGeometry& doorGeometry(Direction side);

// What doorAtCell finds.
struct DoorAtCell {
    Direction side = Direction::north;
    int toRoom = 0;
    bool locked = false;
};

// Which cells a circle moving with moveCircle treats as solid.
enum class SolidRule : std::uint8_t {
    player,   // isBlocked: open doors and the cell beyond them are passable
    fighter,  // enemies and the boss: outside the room, every door cell and non-floor tiles
    pickup,   // the same cells as fighters
};

// A behaviour's velocity for one step: steered velocities pass through separation, slowing and
// the acceleration cap; direct ones are taken as they are (but for slowing).
struct SteerResult {
    Vec2 velocity;
    bool steered = true;
};

class GameWorld {
public:
    // A world standing in the middle of the dungeon's start room, its run about to begin.
    GameWorld(Dungeon dungeon, RunConfig config);

    // ---- Fields, read by the scene and the autopilot between steps ----
    const Dungeon dungeon;
    const RunConfig config;
    SeededRandom rng;
    Player player;
    std::int64_t roomIndex = 0;
    std::vector<RoomState> roomStates;
    std::vector<Enemy> enemies;
    std::optional<Boss> boss;
    std::vector<Projectile> projectiles;
    std::vector<Pickup> pickups;
    std::vector<Hazard> hazards;
    std::optional<Chest> chest;
    std::vector<GameEvent> events;  // the scene takes them all out after each step
    double elapsed = 0;
    RunStats stats;
    std::optional<RunOutcome> outcome;
    double outcomeTime = 0;
    std::optional<RoomTransition> transition;
    bool combatLocked = false;
    bool hasKey = false;
    bool bossDoorUnlocked = false;
    double bossIntroTimer = 0;
    std::int64_t nextID = 1;  // the last entity id handed out
    std::int64_t waveIndex = 0;
    double waveDelay = 0;
    double lockedBumpCooldown = 0;
    FlowField flow;
    std::int64_t stepCount = 0;

    // The world generator's seed for a run seed (kept apart from the dungeon generator's).
    static std::uint64_t worldSeed(std::uint64_t runSeed);

    // ---- Public operations ----
    void step(const InputIntent& input);
    // The run's record, built from the current state without changing it. The caller gives
    // the identity and the date: the world reads no clock and no random source but `rng`.
    RunResult makeResult(Date date, Uuid id) const;
    // Ends the run as a death, unless its outcome is already set.
    void forceDeath();

    const Room& currentRoom() const;
    // Whether the player may stand in a cell (outside the room only beyond a passable door).
    bool isBlocked(int column, int row) const;
    // The first door of the current room whose door cell is (column, row).
    std::optional<DoorAtCell> doorAtCell(int column, int row) const;
    // Solid cells for a mover of that kind.
    bool isSolidCell(SolidRule rule, int column, int row) const;

    // Hands out the next entity id: enemies, projectiles, pickups and hazards share it.
    std::int64_t newEntityID();

    // ---- Sight and the flow field ----
    bool hasLineOfSight(Vec2 from, Vec2 to) const;
    bool isPathClear(Vec2 from, Vec2 to, double radius) const;
    bool hasClearShot(Vec2 from, Vec2 to, double radius) const;
    void updateFlowField();

    // ---- Rooms, doors and waves ----
    void enterRoom(std::int64_t index);
    void switchRoom(std::int64_t to, Direction exit);
    void advanceTransition(double dt);
    void updateWaves(double dt);
    void spawnWave(std::int64_t wave);
    void checkDoors();
    void roomCleared();
    void removeDead();

    // ---- Player control and class attacks (GameWorldPlayer.cpp) ----
    void updatePlayer(const InputIntent& input, double dt);
    // Moves a circle by `displacement` in sub-steps, pushed out of the rule's solid cells;
    // returns the new centre. Velocities are left to the caller.
    Vec2 moveCircle(Vec2 centre, double radius, Vec2 displacement, SolidRule rule) const;
    void drinkPotion();
    void knightAttack(const InputIntent& input);
    void archerAttack(const InputIntent& input);
    void alchemistAttack(const InputIntent& input);
    void spawnArrow(std::int64_t pierce, Vec2 direction, double damage);
    // The damage of one hit by the player: the loot bonus, then (when it may) one critical
    // roll of the world generator that doubles it.
    struct PlayerHit {
        double damage = 0;
        bool crit = false;
    };
    PlayerHit playerHit(double baseDamage, bool canCrit);
    void damageEnemy(Enemy& enemy, double baseDamage, Vec2 direction, double knockbackStrength, bool canCrit);
    void damageBoss(bool canCrit, double baseDamage, Vec2 direction);
    void enemyDied(Enemy& enemy);
    bool damagePlayer(std::int64_t amount, Vec2 source);

    // ---- Projectiles, hazards, pickups, drops and the chest (GameWorldProjectiles.cpp) ----
    void updateProjectiles(double dt);
    // A hostile orb of an enemy (kind orb, radius 8) or of the boss (bossOrb, radius 9),
    // set off 16 points out from `origin` along `dir`.
    void spawnHostileOrb(ProjectileKind kind, Vec2 origin, Vec2 dir, double speed);
    void projectileHitsPlayer(Projectile& shot);
    void playerProjectileHits(Projectile& shot);
    void explode(Vec2 centre, double radius, double damage);
    void updateHazards(double dt);
    void spawnDrops(const Enemy& enemy);
    void scatterPickup(const PickupKind& kind, Vec2 position);
    void updatePickups(double dt);
    void collectPickup(Pickup& pickup);
    void openNearbyChest();

    // ---- Enemy behaviour (GameWorldEnemies.cpp) ----
    void updateEnemies(double dt);
    SteerResult chaserSteer(Enemy& enemy, Vec2 toPlayer, double distance);
    Vec2 rangedSteer(Enemy& enemy, Vec2 toPlayer, double distance, double dt);
    SteerResult chargerSteer(Enemy& enemy, Vec2 toPlayer, double distance);
    void chargerImpact(Enemy& enemy);
    void enemyContact(Enemy& enemy);
    Vec2 steerToPlayer(const Enemy& enemy) const;

    // ---- Boss behaviour (GameWorldBoss.cpp) ----
    void updateBoss(double dt);
    void nextBossAttack(Boss& b);
    void bossRing(Boss& b, std::int64_t count, double speed, double startAngle);
    void summonMinions(Boss& b);
    void updateBossPhase();
    void defeatBoss();
};

}  // namespace qv
