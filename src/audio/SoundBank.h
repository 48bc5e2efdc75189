#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/SFX.h"
#include "audio/Synth.h"
#include "platform/audio/AudioGraph.h"

namespace qv {

// The whole rendered sound bank: every effect with its pitch variants, the ten coin chimes and
// the three music loops. A plain value; rendering it is pure, so it may happen on any thread,
// and the samples are the same whatever number of threads does the work.
struct SoundBank {
    static constexpr int kCoinChimes = 10;

    std::array<std::vector<SampleBuffer>, kSFXCount> effects;  // variants 0, 1, ... of each case
    std::vector<SampleBuffer> coins;                           // chime i for a chain of i + 1
    std::array<SampleBuffer, kMusicTrackCount> music;

    // How many pitch variants the bank holds of an effect (3 for the most repeated ones, else 1).
    static int variantCount(SFX sfx);
    // The two voices of coin chime i (0 ... 9), each a semitone above the one before.
    static std::vector<Synth::Voice> coinChimeVoices(int i);

    // Renders the bank on `threads` threads (0: one per hardware thread).
    static SoundBank render(unsigned threads = 1);

    // Every buffer with a file-friendly name, in bank order: "swing-0", ..., "coinChime-0", ...,
    // "music-menu", ...
    struct Entry {
        std::string name;
        SampleBuffer samples;
    };
    std::vector<Entry> entries() const;
};

}  // namespace qv
