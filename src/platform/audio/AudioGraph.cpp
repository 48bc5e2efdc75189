/*
 * Mixes the playing buffers into one mono output block. Control calls and render take the same
 * mutex, so a block sees each player in a consistent state. Ids are indices into vectors that are
 * only appended to here; calls with an unknown id do nothing or return a neutral value.
 */
#include "platform/audio/AudioGraph.h"

#include <algorithm>

namespace qv {

AudioGraph::MixerId AudioGraph::addMixer() {
    std::lock_guard lock(mutex_);
    mixers_.push_back(1.0f);
    return mixers_.size() - 1;
}

std::optional<AudioGraph::PlayerId> AudioGraph::addPlayer(MixerId mixer) {
    std::lock_guard lock(mutex_);
    // The audio thread reads the mixer of every player without a check.
    if (mixer >= mixers_.size()) return std::nullopt;
    Player p;
    p.mixer = mixer;
    players_.push_back(std::move(p));
    return players_.size() - 1;
}

void AudioGraph::setMixerVolume(MixerId mixer, float volume) {
    std::lock_guard lock(mutex_);
    if (mixer < mixers_.size()) mixers_[mixer] = volume;
}

float AudioGraph::mixerVolume(MixerId mixer) const {
    std::lock_guard lock(mutex_);
    return mixer < mixers_.size() ? mixers_[mixer] : 0.0f;
}

void AudioGraph::setPlayerVolume(PlayerId player, float volume) {
    std::lock_guard lock(mutex_);
    if (player < players_.size()) players_[player].volume = volume;
}

float AudioGraph::playerVolume(PlayerId player) const {
    std::lock_guard lock(mutex_);
    return player < players_.size() ? players_[player].volume : 0.0f;
}

void AudioGraph::stop(PlayerId player) {
    SampleBuffer released;  // freed outside the lock
    {
        // The inner block drops the lock before `released` is destroyed, so freeing a long buffer
        // does not hold up render.
        std::lock_guard lock(mutex_);
        if (player >= players_.size()) return;
        auto& p = players_[player];
        p.playing = false;
        p.position = 0;
        released = std::move(p.buffer);
        p.buffer.reset();
    }
}

void AudioGraph::play(PlayerId player, SampleBuffer buffer, bool loop) {
    // Empty buffers must not reach render: a looping one would reset its position to 0 and read a
    // sample that does not exist.
    if (!buffer || buffer->empty()) {
        stop(player);
        return;
    }
    std::lock_guard lock(mutex_);
    if (player >= players_.size()) return;
    auto& p = players_[player];
    // A parameter outlives the function's local lock, which is what delays the release.
    std::swap(p.buffer, buffer);  // the old buffer is released after the lock, below
    p.position = 0;
    p.loop = loop;
    p.playing = true;
}

bool AudioGraph::isPlaying(PlayerId player) const {
    std::lock_guard lock(mutex_);
    return player < players_.size() && players_[player].playing;
}

std::size_t AudioGraph::position(PlayerId player) const {
    std::lock_guard lock(mutex_);
    return player < players_.size() ? players_[player].position : 0;
}

SampleBuffer AudioGraph::buffer(PlayerId player) const {
    std::lock_guard lock(mutex_);
    return player < players_.size() ? players_[player].buffer : nullptr;
}

void AudioGraph::render(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& p : players_) {
        if (!p.playing || !p.buffer) continue;
        // Read once per block, so a volume change is heard from the next render call.
        const float gain = p.volume * mixers_[p.mixer];
        const std::vector<float>& samples = *p.buffer;
        for (std::size_t i = 0; i < frames; ++i) {
            // Checked before each read, so a loop can wrap inside a block: from position 2 of 3
            // samples, four frames play 2, 0, 1, 2.
            if (p.position >= samples.size()) {
                if (!p.loop) {
                    // The buffer is kept until the next play or stop, so the audio thread
                    // never frees memory.
                    p.playing = false;
                    break;
                }
                p.position = 0;
            }
            out[i] += samples[p.position++] * gain;
        }
    }
    // Clamping waits until the players are summed: 0.8 + 0.7 - 0.6 gives 0.9, where clamping after
    // each one would give 0.4.
    for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace qv
