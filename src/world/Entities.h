#pragma once

// The objects that live inside a running world. They hold state only: every rule that changes
// them is a member of GameWorld, except the player's timer countdown and taking a loot item.
// The world owns them all; the scene reads them between steps.

#include <cstdint>
#include <optional>
#include <vector>

#include "world/CombatRules.h"
#include "world/Dungeon.h"
#include "world/Loot.h"
#include "world/RunConfig.h"
#include "world/Vec2.h"

namespace qv {

enum class EnemyState : std::uint8_t { idle, windup, lunge, charging, stunned, aiming };

enum class BossState : std::uint8_t {
    intro,
    idle,
    burst,
    triplet,
    spiral,
    doubleSpiral,
    dashWindup,
    dashing,
    stunned,
    summon,
    slamWindup,
    phaseShift,
};

enum class ProjectileKind : std::uint8_t { arrow, orb, bossOrb, bomb, flask, reflected };

enum class HazardKind : std::uint8_t { poison, shockwave, pulse };

// What a pickup gives. Coins carry how many they are worth and loot carries its item; the
// other cases carry nothing. Equal when the cases match and, for coin and loot, the payloads.
struct PickupKind {
    enum class Case : std::uint8_t { coin, loot, heart, potion, key };

    Case type = Case::coin;
    std::int64_t coins = 0;        // coin only
    std::optional<LootItem> item;  // loot only

    static PickupKind coin(std::int64_t count) { return {Case::coin, count, std::nullopt}; }
    static PickupKind loot(LootItem lootItem) { return {Case::loot, 0, std::move(lootItem)}; }
    static PickupKind heart() { return {Case::heart, 0, std::nullopt}; }
    static PickupKind potion() { return {Case::potion, 0, std::nullopt}; }
    static PickupKind key() { return {Case::key, 0, std::nullopt}; }

    friend bool operator==(const PickupKind& a, const PickupKind& b) {
        if (a.type != b.type) return false;
        if (a.type == Case::coin) return a.coins == b.coins;
        if (a.type == Case::loot) return a.item == b.item;
        return true;
    }
};

struct Player {
    PlayerClass playerClass = PlayerClass::knight;
    Vec2 pos;
    Vec2 vel;
    Vec2 knockback;
    double radius = 18;
    Vec2 aim{1, 0};
    std::int64_t hp = 6;  // half-hearts
    std::int64_t maxHP = 6;
    std::int64_t potions = 1;
    std::int64_t maxPotions = 3;
    double invuln = 0;
    double iframes = 0;
    double dodgeTimer = 0;
    Vec2 dodgeDir{1, 0};
    double dodgeCooldown = 0;
    double attackCooldown = 0;
    double specialCooldown = 0;
    std::int64_t comboIndex = 0;
    double comboTimer = 0;
    double swingTimer = 0;
    std::int64_t swingCombo = 0;
    bool isShielding = false;
    double hitFlash = 0;
    double damageBonus = 0;
    double attackSpeedBonus = 0;
    double moveSpeedBonus = 0;
    double critChance = 0.08;
    double dodgeCooldownReduction = 0;
    double magnetBonus = 0;
    std::int64_t pierce = 0;
    double blastBonus = 0;
    std::vector<LootItem> items;

    static Player init(PlayerClass playerClass, Vec2 position);

    // Counts every timer but the dodge dash down by dt, never below 0.
    void tickTimers(double dt);
    // Loot lasts for the rest of the run: only critical chance and dodge reduction are capped.
    void applyLoot(const LootItem& item);
};

struct Enemy {
    std::int64_t id = 0;
    EnemyKind kind = EnemyKind::chaser;
    bool elite = false;
    bool isMinion = false;
    Vec2 pos;
    Vec2 vel;
    Vec2 knockback;
    double radius = 16;
    double hp = 0;
    double maxHP = 0;
    double speed = 0;
    bool alive = true;
    double spawnTimer = 0;
    EnemyState state = EnemyState::idle;
    double stateTimer = 0;
    double attackCooldown = 0;
    double contactCooldown = 0;
    double hitFlash = 0;
    double slowTimer = 0;
    double strafeSign = 1;
    double strafeTimer = 0;
    Vec2 lockedDir{1, 0};
    double animSeed = 0;
};

struct Boss {
    Vec2 pos;
    Vec2 vel;
    Vec2 knockback;
    double radius = combat::kBossRadius;
    double hp = 170;
    double maxHP = 170;
    std::int64_t phase = 1;
    bool alive = true;
    BossState state = BossState::intro;
    double stateTimer = 0;
    std::int64_t patternIndex = 0;
    double attackCooldown = 1.4;
    double spiralAngle = 0;
    double emitTimer = 0;
    std::int64_t burstsLeft = 0;
    double invuln = 0;
    double hitFlash = 0;
    Vec2 dashDir{1, 0};
    std::vector<std::int64_t> minions;  // never written: live minions are counted by isMinion
    double strafeSign = 1;

    static Boss init(Vec2 position);
    // Whether a hit lands: not while the boss enters, changes phase or is invulnerable.
    bool takesHits() const { return state != BossState::intro && state != BossState::phaseShift && invuln <= 0; }
};

// The boss has no id; a shot's hit list names it with this.
inline constexpr std::int64_t kBossHitID = -1;

struct Projectile {
    std::int64_t id = 0;
    ProjectileKind kind = ProjectileKind::arrow;
    bool hostile = false;
    Vec2 pos;
    Vec2 vel;
    double radius = 0;
    double damage = 0;  // a flask's cloud: damage per second
    double life = 0;
    std::int64_t pierce = 0;
    bool alive = true;
    std::vector<std::int64_t> hitIDs;
    Vec2 start;
    Vec2 target;
    double flightTime = 0;
    double flightElapsed = 0;
    double blastRadius = 0;
};

struct Pickup {
    std::int64_t id = 0;
    PickupKind kind;
    Vec2 pos;
    Vec2 vel;
    double age = 0;
    bool collected = false;
};

struct Hazard {
    std::int64_t id = 0;
    HazardKind kind = HazardKind::poison;
    Vec2 pos;
    double radius = 0;
    double maxRadius = 0;
    double life = 0;
    double maxLife = 0;
    double damagePerSecond = 0;
    bool hostile = false;
    double tickTimer = 0;
    bool hitPlayer = false;
    bool alive = true;
};

struct Chest {
    Vec2 pos;
    LootItem item;
    bool opened = false;
};

struct RoomState {
    bool visited = false;
    bool cleared = false;
    std::vector<Pickup> pickups;  // left lying when the player walked out, put back on return
    bool chestOpened = false;
    bool keyCollected = false;
};

// Present only while the player passes through a door.
struct RoomTransition {
    std::int64_t from = 0;
    std::int64_t to = 0;
    Direction exit = Direction::north;
    double t = 0;
    bool switched = false;
};

// The input of one world step. The empty record is all zeros with no aim distance.
struct InputIntent {
    Vec2 move;
    Vec2 aim;
    std::optional<double> aimDistance;
    bool attack = false;
    bool special = false;
    bool specialPressed = false;
    bool dodgePressed = false;
    bool potionPressed = false;
    bool pausePressed = false;  // for the scene: it stops stepping instead of passing it on

    friend bool operator==(const InputIntent&, const InputIntent&) = default;
};

}  // namespace qv
