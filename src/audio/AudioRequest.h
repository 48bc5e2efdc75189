#pragma once

#include <cstdint>
#include <optional>

#include "audio/SFX.h"
#include "world/Loot.h"

namespace qv {

// One request made of the audio manager, as an observer of the manager sees it: what was asked
// for, whether or not a device, the bank or the sound switch let it be heard.
struct AudioRequest {
    enum class Kind : std::uint8_t { effect, coin, loot, music, stopMusic };
    Kind kind = Kind::effect;
    SFX sfx = SFX::swing;       // effect
    float volume = 0;           // effect
    int chain = 0;              // coin
    Rarity rarity{};            // loot
    MusicTrack track{};         // music

    static AudioRequest effect(SFX sfx, float volume) { return {Kind::effect, sfx, volume, 0, {}, {}}; }
    static AudioRequest coin(int chain) { return {Kind::coin, SFX::coin, 0, chain, {}, {}}; }
    static AudioRequest loot(Rarity rarity) { return {Kind::loot, SFX::lootCommon, 0, 0, rarity, {}}; }
    static AudioRequest music(MusicTrack track) { return {Kind::music, SFX::swing, 0, 0, {}, track}; }
    static AudioRequest stop() { return {Kind::stopMusic, SFX::swing, 0, 0, {}, {}}; }

    friend bool operator==(const AudioRequest&, const AudioRequest&) = default;
};

}  // namespace qv
