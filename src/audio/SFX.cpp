/*
 * Converts sound effects and music tracks to their names and back, and lists them for iteration.
 * Both directions read the same two tables, where a name's position equals the numeric value of
 * its case, so the tables must follow the order of the enums.
 */
#include "audio/SFX.h"

namespace qv {

namespace {

constexpr std::array<std::string_view, kSFXCount> kSFXNames = {
    "swing", "swingHeavy", "bow", "multishot", "throwLob", "explosion", "acid", "hit",
    "crit", "bossHit", "enemyDie", "eliteDie", "spawn", "enemyShoot", "chargeWindup", "impact",
    "hurt", "dodge", "block", "reflect", "tick", "potion", "denied", "coin",
    "heart", "pickup", "key", "lootCommon", "lootRare", "lootEpic", "lootLegendary", "chest",
    "doorWhoosh", "doorSlam", "wave", "clear", "keySpawn", "unlock", "bossRoar", "bossPhase",
    "bossDash", "slam", "summon", "victory", "death", "uiTap", "uiConfirm", "uiBack",
};

constexpr std::array<std::string_view, kMusicTrackCount> kTrackNames = {"menu", "dungeon", "boss"};

// These tie the counts to the last case of each enum, but don't check the names: a table that is
// too short still compiles and ends in empty names.
static_assert(static_cast<std::size_t>(SFX::uiBack) + 1 == kSFXCount);
static_assert(static_cast<std::size_t>(MusicTrack::boss) + 1 == kMusicTrackCount);

}  // namespace

const std::array<SFX, kSFXCount>& allSFX() {
    // Built once, on the first call, by casting each index, so it follows the enum without a
    // second list.
    static const std::array<SFX, kSFXCount> all = [] {
        std::array<SFX, kSFXCount> a{};
        for (std::size_t i = 0; i < kSFXCount; ++i) a[i] = static_cast<SFX>(i);
        return a;
    }();
    return all;
}

const std::array<MusicTrack, kMusicTrackCount>& allMusicTracks() {
    static const std::array<MusicTrack, kMusicTrackCount> all = {MusicTrack::menu, MusicTrack::dungeon,
                                                                 MusicTrack::boss};
    return all;
}

std::string_view rawValue(SFX sfx) { return kSFXNames[index(sfx)]; }
std::string_view rawValue(MusicTrack track) { return kTrackNames[index(track)]; }

// Compares whole names, so "swing" never matches "swingHeavy".
std::optional<SFX> sfxFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < kSFXCount; ++i)
        if (kSFXNames[i] == text) return static_cast<SFX>(i);
    return std::nullopt;
}

std::optional<MusicTrack> musicTrackFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < kMusicTrackCount; ++i)
        if (kTrackNames[i] == text) return static_cast<MusicTrack>(i);
    return std::nullopt;
}

}  // namespace qv
