/*
 * Defines the messages a world step leaves behind: one small payload struct per kind of happening,
 * wrapped in a variant. A rule builds a payload and appends it, and the converting constructor
 * turns it into a GameEvent. A reader then either switches on kind() or asks for a payload type
 * with as() or is(). The enum and the variant's alternatives are two parallel lists, and kind() is
 * right only while both have the same order.
 */
#pragma once

// One thing that happened in a world step. The world appends events in the order its rules
// produce them; the scene drains the list after every step and turns each into sound,
// particles and banners. The kinds keep a fixed order: GameEvent::kind() is the index of the
// alternative, so a switch over GameEventKind and a std::visit see the same cases.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "world/Dungeon.h"
#include "world/Loot.h"
#include "world/Vec2.h"

namespace qv {

// A new kind goes at the same position here and in GameEvent::Variant, with kGameEventKindCount
// raised and a case added to gameEventName.
enum class GameEventKind : std::uint8_t {
    swordSwing,
    arrowsFired,
    bombThrown,
    flaskThrown,
    explosion,
    poisonCloud,
    enemyHit,
    bossHit,
    enemyKilled,
    enemySpawning,
    enemyShot,
    chargerWindup,
    chargerImpact,
    playerHurt,
    playerDodged,
    shieldBlock,
    projectileReflected,
    projectileBlocked,
    potionUsed,
    coinCollected,
    heartCollected,
    potionCollected,
    keyCollected,
    lootCollected,
    chestOpened,
    roomEntered,
    roomCleared,
    keySpawned,
    doorUnlocked,
    lockedDoorBump,
    bossPhase,
    bossDash,
    bossSlam,
    bossSummon,
    bossDefeated,
    playerDied,
    potionEmpty,
    roomLocked,
    waveIncoming,
    bossIntro,
};

inline constexpr int kGameEventKindCount = 40;

// The case name of a kind ("swordSwing", "bossIntro").
std::string_view gameEventName(GameEventKind kind);

namespace event {

struct SwordSwing {
    Vec2 origin{};
    Vec2 dir{};
    std::int64_t combo{};
};
struct ArrowsFired {
    Vec2 origin{};
    std::int64_t count{};
};
struct BombThrown {
    Vec2 origin{};
};
struct FlaskThrown {
    Vec2 origin{};
};
struct Explosion {
    Vec2 pos{};
    double radius{};
};
struct PoisonCloud {
    Vec2 pos{};
    double radius{};
};
struct EnemyHit {
    Vec2 pos{};
    std::int64_t amount{};
    bool crit{};
    bool killed{};
    bool elite{};
};
struct BossHit {
    Vec2 pos{};
    std::int64_t amount{};
    bool crit{};
};
struct EnemyKilled {
    Vec2 pos{};
    EnemyKind kind{};
    bool elite{};
};
// GameWorld::spawnWave pushes one for each enemy it places, while that enemy's spawnTimer has
// still to run down.
struct EnemySpawning {
    Vec2 pos{};
    bool elite{};
};
struct EnemyShot {
    Vec2 pos{};
    bool boss{};
};
struct ChargerWindup {
    Vec2 pos{};
};
struct ChargerImpact {
    Vec2 pos{};
};
struct PlayerHurt {
    Vec2 pos{};
    std::int64_t amount{};
    std::int64_t hpLeft{};
};
struct PlayerDodged {
    Vec2 pos{};
    Vec2 dir{};
};
struct ShieldBlock {
    Vec2 pos{};
};
struct ProjectileReflected {
    Vec2 pos{};
};
struct ProjectileBlocked {
    Vec2 pos{};
    bool hostile{};
};
struct PotionUsed {
    Vec2 pos{};
};
struct CoinCollected {
    Vec2 pos{};
};
struct HeartCollected {
    Vec2 pos{};
};
struct PotionCollected {
    Vec2 pos{};
};
struct KeyCollected {
    Vec2 pos{};
};
struct LootCollected {
    LootItem item{};
    Vec2 pos{};
};
struct ChestOpened {
    Vec2 pos{};
    Rarity rarity{};
};
// The index is the room's position in the dungeon's list. On entry this event comes before
// BossIntro, RoomLocked and the first wave's EnemySpawning events.
struct RoomEntered {
    std::int64_t index{};
    RoomKind kind{};
    bool firstVisit{};
};
// Not sent for a room that had nothing to fight; enterRoom marks such a room cleared silently.
struct RoomCleared {
    std::int64_t index{};
};
struct KeySpawned {
    Vec2 pos{};
};
struct DoorUnlocked {
    Vec2 pos{};
};
// The position is the centre of the door, not the player's, and the same holds for DoorUnlocked.
struct LockedDoorBump {
    Vec2 pos{};
};
struct BossPhase {
    std::int64_t phase{};
    Vec2 pos{};
};
struct BossDash {
    Vec2 pos{};
};
struct BossSlam {
    Vec2 pos{};
};
struct BossSummon {
    Vec2 pos{};
};
struct BossDefeated {
    Vec2 pos{};
};
struct PlayerDied {
    Vec2 pos{};
};
// These four carry no data but must stay separate types, since the variant tells its alternatives
// apart by type.
struct PotionEmpty {};
struct RoomLocked {};
struct WaveIncoming {};
struct BossIntro {};

}  // namespace event

struct GameEvent {
    using Variant = std::variant<
        event::SwordSwing,
        event::ArrowsFired,
        event::BombThrown,
        event::FlaskThrown,
        event::Explosion,
        event::PoisonCloud,
        event::EnemyHit,
        event::BossHit,
        event::EnemyKilled,
        event::EnemySpawning,
        event::EnemyShot,
        event::ChargerWindup,
        event::ChargerImpact,
        event::PlayerHurt,
        event::PlayerDodged,
        event::ShieldBlock,
        event::ProjectileReflected,
        event::ProjectileBlocked,
        event::PotionUsed,
        event::CoinCollected,
        event::HeartCollected,
        event::PotionCollected,
        event::KeyCollected,
        event::LootCollected,
        event::ChestOpened,
        event::RoomEntered,
        event::RoomCleared,
        event::KeySpawned,
        event::DoorUnlocked,
        event::LockedDoorBump,
        event::BossPhase,
        event::BossDash,
        event::BossSlam,
        event::BossSummon,
        event::BossDefeated,
        event::PlayerDied,
        event::PotionEmpty,
        event::RoomLocked,
        event::WaveIncoming,
        event::BossIntro>;

    Variant value;

    // Left implicit so that a payload can be pushed straight into a list of events. The second
    // condition keeps GameEvent itself out, leaving copies and moves to the ordinary constructors.
    template <class T>
        requires std::is_constructible_v<Variant, T&&> &&
                 (!std::is_same_v<std::remove_cvref_t<T>, GameEvent>)
    GameEvent(T&& e) : value(std::forward<T>(e)) {}

    // For example, RoomCleared is alternative 26 counted from zero, and roomCleared is enumerator
    // 26.
    GameEventKind kind() const { return static_cast<GameEventKind>(value.index()); }

    // The payload when the event is of that kind, else null.
    template <class T>
    const T* as() const {
        // The pointer leads into this event's own storage, so it must not outlive the event or a
        // change of its value.
        return std::get_if<T>(&value);
    }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }
};

// Compares the counts only; the matching order of enum and variant has to be kept by hand.
static_assert(std::variant_size_v<GameEvent::Variant> == kGameEventKindCount);

}  // namespace qv
