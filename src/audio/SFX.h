#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The names by which the game asks for a sound effect. The order is fixed: the sound bank is
// built in this order, and the four loot cases follow the rarities so that the loot sound of a
// rarity is lootCommon plus the rarity's index.
enum class SFX : std::uint8_t {
    swing, swingHeavy, bow, multishot, throwLob, explosion, acid, hit,
    crit, bossHit, enemyDie, eliteDie, spawn, enemyShoot, chargeWindup, impact,
    hurt, dodge, block, reflect, tick, potion, denied, coin,
    heart, pickup, key, lootCommon, lootRare, lootEpic, lootLegendary, chest,
    doorWhoosh, doorSlam, wave, clear, keySpawn, unlock, bossRoar, bossPhase,
    bossDash, slam, summon, victory, death, uiTap, uiConfirm, uiBack,
};

inline constexpr std::size_t kSFXCount = 48;

// The music loops.
enum class MusicTrack : std::uint8_t { menu, dungeon, boss };

inline constexpr std::size_t kMusicTrackCount = 3;

// Every case in declaration order, for iterating.
const std::array<SFX, kSFXCount>& allSFX();
const std::array<MusicTrack, kMusicTrackCount>& allMusicTracks();

// The case name as text ("swingHeavy", "boss").
std::string_view rawValue(SFX sfx);
std::string_view rawValue(MusicTrack track);

// The case whose name is exactly `text`; none for anything else (no case folding).
std::optional<SFX> sfxFromRawValue(std::string_view text);
std::optional<MusicTrack> musicTrackFromRawValue(std::string_view text);

constexpr std::size_t index(SFX sfx) { return static_cast<std::size_t>(sfx); }
constexpr std::size_t index(MusicTrack track) { return static_cast<std::size_t>(track); }

}  // namespace qv
