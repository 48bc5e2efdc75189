#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qv {

// A rendered sound: mono, 44,100 Hz, 32-bit float samples, shared and never changed again.
using SampleBuffer = std::shared_ptr<const std::vector<float>>;

// The mixing core of the sound output: player voices (a buffer, a position, a loop flag and
// a volume) feeding mixers (each with its own volume) that are summed and clamped into the
// device's buffer. It knows nothing of the device: the output calls render() from its audio
// thread, everything else is called from the main thread, and one mutex keeps the two apart
// (every critical section is a few assignments or one render of a device buffer).
class AudioGraph {
public:
    static constexpr int kSampleRate = 44100;

    using MixerId = std::size_t;
    using PlayerId = std::size_t;

    MixerId addMixer();
    // A new player feeding `mixer`; none when there is no such mixer.
    std::optional<PlayerId> addPlayer(MixerId mixer);

    void setMixerVolume(MixerId mixer, float volume);
    float mixerVolume(MixerId mixer) const;

    void setPlayerVolume(PlayerId player, float volume);
    float playerVolume(PlayerId player) const;

    // Cuts whatever the player was sounding and forgets its buffer.
    void stop(PlayerId player);
    // Replaces the player's buffer and starts it from the beginning.
    void play(PlayerId player, SampleBuffer buffer, bool loop);
    bool isPlaying(PlayerId player) const;
    // Samples into the current buffer (for tests and meters).
    std::size_t position(PlayerId player) const;
    // The buffer the player holds (none after stop).
    SampleBuffer buffer(PlayerId player) const;

    // The audio thread's side: fills `out` with the sum of every playing voice times its
    // volume times its mixer's volume, clamped to [-1, 1]. Silence when nothing plays.
    void render(float* out, std::size_t frames);

private:
    struct Player {
        MixerId mixer = 0;
        SampleBuffer buffer;
        std::size_t position = 0;
        bool loop = false;
        bool playing = false;
        float volume = 1;
    };

    mutable std::mutex mutex_;
    std::vector<float> mixers_;
    std::vector<Player> players_;
};

}  // namespace qv
