#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "audio/AudioRequest.h"
#include "audio/SFX.h"
#include "audio/SoundBank.h"
#include "platform/audio/AudioGraph.h"
#include "platform/audio/AudioOutput.h"
#include "platform/dispatch/LiveInstance.h"
#include "platform/dispatch/MainQueue.h"
#include "world/Loot.h"

namespace qv {

// The game's one sound player. Effects play on 14 voices taken in turn, music on two players
// joined by cross-fades. The bank is rendered once in the background after start() and
// installed on the main thread; until then requests are ignored, except that the music asked
// for last starts as soon as the bank is in. Every call is made on the main thread, returns at
// once and never reports failure: without a sound device the game simply runs silent.
class AudioManager {
public:
    static constexpr int kVoices = 14;
    static constexpr int kFadeSteps = 24;
    static constexpr double kMusicFade = 0.8;
    static constexpr double kStopFade = 0.6;
    // How often the output is checked for a lost or returned device.
    static constexpr double kDeviceCheckInterval = 1.0;

    // What the manager runs on; the context hands in the real ones, tests their fakes. Each
    // must outlive the manager.
    struct Services {
        // The device pulling from the manager's graph (none: always silent).
        AudioOutput* output = nullptr;
        MainQueue* mainQueue = nullptr;
        // Runs a job off the main thread.
        std::function<void(std::function<void()>)> inBackground;
        // Renders the whole bank (pure; called once, in the background).
        std::function<SoundBank()> renderBank;
        // Picks one of n variants (presentation only, so not seeded).
        std::function<std::size_t(std::size_t)> pickVariant;
    };

    // The manager of the live context (see AudioContext); a fatal error when none is.
    static AudioManager& shared();

    // Plays through `graph`, adding its own mixers and players to it.
    AudioManager(AudioGraph& graph, Services services);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    bool isEnabled() const { return isEnabled_; }
    // Turning sound off stops every voice at once; turning it back on after start() brings the
    // wanted loop back.
    void setEnabled(bool enabled);
    bool isReady() const { return isReady_; }
    float musicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);
    float sfxVolume() const { return sfxVolume_; }
    void setSfxVolume(float volume);

    void start();
    void play(SFX sfx, float volume);
    void playCoin(int chain);
    void playLoot(Rarity rarity);
    void playMusic(MusicTrack track);
    void stopMusic();

    // Told of every play, coin, loot, music and stop request as it is made, before the sound
    // switch or the bank decide whether it is heard: tests and the lab count what the game
    // asked for without a sound device. None by default.
    std::function<void(const AudioRequest&)> observer;

    // For tests and meters.
    std::optional<MusicTrack> currentTrack() const { return currentTrack_; }
    std::optional<MusicTrack> wantedTrack() const { return wantedTrack_; }
    int nextVoice() const { return nextVoice_; }
    int activeMusicPlayer() const { return activeMusicPlayer_; }
    const AudioGraph& graph() const { return graph_; }
    AudioGraph::PlayerId musicPlayer(int i) const { return musicPlayers_.at(i); }
    AudioGraph::PlayerId voice(int i) const { return voices_.at(i); }
    AudioGraph::MixerId musicMixer() const { return musicMixer_; }
    AudioGraph::MixerId sfxMixer() const { return sfxMixer_; }
    bool isFading() const { return fadeTimer_.has_value(); }

private:
    struct Fade {
        AudioGraph::PlayerId player;
        float from;
    };

    void buildGraph();
    void applyVolumes();
    bool startEngine();
    bool engineRunning() const;
    void renderInBackground();
    void installBank(SoundBank bank);
    void checkDevice();
    void playEffect(SFX sfx, float volume);
    void playOnNextVoice(const SampleBuffer& buffer, float volume);
    void crossfade(std::vector<AudioGraph::PlayerId> outgoing, std::optional<AudioGraph::PlayerId> incoming,
                   double duration);
    void silenceEverything();

    Services services_;
    bool isEnabled_ = true;
    bool isReady_ = false;
    float musicVolume_ = 0.7f;
    float sfxVolume_ = 0.9f;

    AudioGraph& graph_;
    AudioGraph::MixerId musicMixer_ = 0;
    AudioGraph::MixerId sfxMixer_ = 0;
    std::vector<AudioGraph::PlayerId> musicPlayers_;
    int activeMusicPlayer_ = 0;
    std::vector<AudioGraph::PlayerId> voices_;
    int nextVoice_ = 0;

    std::array<std::vector<SampleBuffer>, kSFXCount> effects_;
    std::vector<SampleBuffer> coins_;
    std::array<SampleBuffer, kMusicTrackCount> music_;

    std::optional<MusicTrack> currentTrack_;
    std::optional<MusicTrack> wantedTrack_;
    bool started_ = false;
    bool renderRequested_ = false;
    std::optional<MainQueue::TimerId> fadeTimer_;
    std::optional<MainQueue::TimerId> deviceTimer_;
    // Tasks handed to other threads and queues hold this weakly, so a manager that is gone
    // is never touched.
    std::shared_ptr<AudioManager*> self_;
};

}  // namespace qv
