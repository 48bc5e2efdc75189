/*
 * Turns sound requests into plays on the graph once sound is on, the bank is in and the output
 * runs. start() builds the players, starts the output and sets a repeating device check; the bank
 * is rendered in a background job and posted back to the main queue, where installBank makes
 * isReady_ true. Effects take the next voice in a ring, while a music change swaps two players and
 * fades between them on a timer. wantedTrack_ holds the music asked for and currentTrack_ what was
 * last started, so a loop can be restarted when sound returns.
 */
#include "audio/AudioManager.h"

#include <algorithm>


namespace qv {

AudioManager& AudioManager::shared() { return LiveInstance<AudioManager>::get("AudioManager::shared()"); }

AudioManager::AudioManager(AudioGraph& graph, Services services)
    : services_(std::move(services)), graph_(graph), self_(std::make_shared<AudioManager*>(this)) {
    // The mixers exist from the start so a volume set before start() is already in place.
    musicMixer_ = graph_.addMixer();
    sfxMixer_ = graph_.addMixer();
    applyVolumes();
}

AudioManager::~AudioManager() {
    self_.reset();
    if (services_.mainQueue) {
        if (fadeTimer_) services_.mainQueue->cancel(*fadeTimer_);
        if (deviceTimer_) services_.mainQueue->cancel(*deviceTimer_);
    }
}

void AudioManager::setEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    if (!enabled) {
        silenceEverything();
    } else if (isReady_ && wantedTrack_) {
        currentTrack_.reset();
        playMusic(*wantedTrack_);
    }
}

void AudioManager::setMusicVolume(float volume) {
    musicVolume_ = volume;
    applyVolumes();
}

void AudioManager::setSfxVolume(float volume) {
    sfxVolume_ = volume;
    applyVolumes();
}

void AudioManager::applyVolumes() {
    // Music is held to three quarters of its setting: the default 0.7 reaches the mixer as 0.525.
    graph_.setMixerVolume(musicMixer_, 0.75f * musicVolume_);
    graph_.setMixerVolume(sfxMixer_, sfxVolume_);
}

void AudioManager::start() {
    if (!isEnabled_ || started_) return;
    started_ = true;
    buildGraph();
    const bool running = startEngine();
    // Stand-in for the device-change notification: look at the output now and then.
    if (services_.mainQueue) {
        std::weak_ptr<AudioManager*> weak = self_;
        deviceTimer_ = services_.mainQueue->scheduleRepeating(kDeviceCheckInterval, [weak] {
            if (auto self = weak.lock()) (*self)->checkDevice();
        });
    }
    // Without a device there is nobody to render for; the check above starts the rendering
    // once a device turns up.
    if (running) renderInBackground();
}

void AudioManager::buildGraph() {
    // Both mixers are the manager's own, made in the constructor: every player is made.
    for (int i = 0; i < 2; ++i) musicPlayers_.push_back(*graph_.addPlayer(musicMixer_));
    for (int i = 0; i < kVoices; ++i) voices_.push_back(*graph_.addPlayer(sfxMixer_));
    applyVolumes();
}

bool AudioManager::startEngine() {
    if (!services_.output) return false;
    if (services_.output->isRunning()) return true;
    return services_.output->start(graph_);
}

bool AudioManager::engineRunning() const { return services_.output && services_.output->isRunning(); }

void AudioManager::renderInBackground() {
    // The flag goes up only once all the services are there, so a bank is requested at most once
    // and a call that lacks one changes nothing.
    if (renderRequested_ || !services_.renderBank || !services_.inBackground || !services_.mainQueue) return;
    renderRequested_ = true;
    std::weak_ptr<AudioManager*> weak = self_;
    MainQueue* queue = services_.mainQueue;
    // The job gets its own copies of the queue pointer and the renderer, so it never reads the
    // manager from the other thread.
    auto render = services_.renderBank;
    services_.inBackground([weak, queue, render] {
        auto bank = std::make_shared<SoundBank>(render());
        queue->post([weak, bank] {
            if (auto self = weak.lock()) (*self)->installBank(std::move(*bank));
        });
    });
}

void AudioManager::installBank(SoundBank bank) {
    for (std::size_t i = 0; i < kSFXCount; ++i) {
        effects_[i].clear();
        for (auto& b : bank.effects[i]) {
            // Null and empty buffers are dropped here, so playEffect can pick any entry that is
            // left and treats an empty list as no sound.
            if (b && !b->empty()) effects_[i].push_back(std::move(b));
        }
    }
    coins_.clear();
    for (auto& b : bank.coins) {
        if (b && !b->empty()) coins_.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < kMusicTrackCount; ++i) {
        music_[i] = bank.music[i] && !bank.music[i]->empty() ? std::move(bank.music[i]) : nullptr;
    }
    // Must come before playMusic, which gives up while the bank is not ready.
    isReady_ = true;
    if (wantedTrack_) {
        currentTrack_.reset();
        playMusic(*wantedTrack_);
    }
}

void AudioManager::checkDevice() {
    if (!isEnabled_ || !started_ || !services_.output) return;
    if (services_.output->isRunning()) return;
    // Lost, or never had one: try again, and on success carry on where the sound left off.
    if (!services_.output->start(graph_)) return;
    // A start() without a device rendered nothing, so this is its first chance. If a render is
    // still under way neither branch runs, and installBank starts the wanted loop.
    if (!renderRequested_) {
        renderInBackground();
    } else if (isReady_ && wantedTrack_) {
        // currentTrack_ still names the loop that was playing when the device went, and playMusic
        // returns early on an equal track.
        currentTrack_.reset();
        playMusic(*wantedTrack_);
    }
}

void AudioManager::play(SFX sfx, float volume) {
    if (observer) observer(AudioRequest::effect(sfx, volume));
    playEffect(sfx, volume);
}

// Kept apart from play() so that playLoot reports one loot request and not an effect as well.
void AudioManager::playEffect(SFX sfx, float volume) {
    if (!isEnabled_ || !isReady_ || !engineRunning()) return;
    const auto& variants = effects_[index(sfx)];
    if (variants.empty()) return;
    std::size_t v = services_.pickVariant ? services_.pickVariant(variants.size()) : 0;
    playOnNextVoice(variants[std::min(v, variants.size() - 1)], volume);
}

void AudioManager::playCoin(int chain) {
    if (observer) observer(AudioRequest::coin(chain));
    if (!isEnabled_ || !isReady_ || !engineRunning() || coins_.empty()) return;
    // Clamp first: chain - 1 of the smallest int would overflow.
    const int last = static_cast<int>(coins_.size());
    // With 8 coin sounds, a chain of 0 or 1 plays the first, 5 the fifth and 20 the eighth.
    const int clamped = std::clamp(chain, 1, last);
    playOnNextVoice(coins_[static_cast<std::size_t>(clamped - 1)], 0.8f);
}

void AudioManager::playLoot(Rarity rarity) {
    if (observer) observer(AudioRequest::loot(rarity));
    // Relies on the four loot effects standing side by side in SFX in the order of the rarity
    // values: a value of 2 gives the effect two after lootCommon.
    playEffect(static_cast<SFX>(index(SFX::lootCommon) + static_cast<std::size_t>(rarity)), 1.0f);
}

void AudioManager::playOnNextVoice(const SampleBuffer& buffer, float volume) {
    // The callers' isReady_ check also guards this index: a bank arrives only after start() has
    // filled voices_.
    const auto voice = voices_[static_cast<std::size_t>(nextVoice_)];
    // After voice 13 comes 0 again, so a fifteenth effect cuts off the first if it is still
    // sounding.
    nextVoice_ = (nextVoice_ + 1) % kVoices;
    graph_.stop(voice);
    graph_.setPlayerVolume(voice, volume);
    graph_.play(voice, buffer, false);
}

void AudioManager::playMusic(MusicTrack track) {
    if (observer) observer(AudioRequest::music(track));
    wantedTrack_ = track;
    if (!isEnabled_ || !isReady_ || !engineRunning()) return;
    if (currentTrack_ == track) return;
    const SampleBuffer& buffer = music_[index(track)];
    if (!buffer) return;
    currentTrack_ = track;
    const auto outgoing = musicPlayers_[static_cast<std::size_t>(activeMusicPlayer_)];
    // The index flips between 0 and 1, so the first track plays on player 1 while the idle player
    // 0 is faded out.
    activeMusicPlayer_ = (activeMusicPlayer_ + 1) % 2;
    const auto incoming = musicPlayers_[static_cast<std::size_t>(activeMusicPlayer_)];
    graph_.stop(incoming);
    graph_.setPlayerVolume(incoming, 0.0f);
    graph_.play(incoming, buffer, true);
    crossfade({outgoing}, incoming, kMusicFade);
}

void AudioManager::stopMusic() {
    if (observer) observer(AudioRequest::stop());
    currentTrack_.reset();
    wantedTrack_.reset();
    if (!isEnabled_ || !started_ || musicPlayers_.empty()) return;
    // Fade out the active player, and the other one too when a cross-fade was still taking it
    // down: left alone it would keep sounding at whatever volume the fade had reached.
    std::vector<AudioGraph::PlayerId> outgoing{musicPlayers_[static_cast<std::size_t>(activeMusicPlayer_)]};
    const auto other = musicPlayers_[static_cast<std::size_t>((activeMusicPlayer_ + 1) % 2)];
    if (graph_.isPlaying(other)) outgoing.push_back(other);
    crossfade(outgoing, std::nullopt, kStopFade);
}

void AudioManager::crossfade(std::vector<AudioGraph::PlayerId> outgoing,
                             std::optional<AudioGraph::PlayerId> incoming, double duration) {
    MainQueue* queue = services_.mainQueue;
    if (!queue) return;
    if (fadeTimer_) {
        queue->cancel(*fadeTimer_);  // the fade it ran stays where it is
        fadeTimer_.reset();
    }
    struct State {
        std::vector<Fade> outgoing;
        std::optional<AudioGraph::PlayerId> incoming;
        int count = 0;
    };
    auto state = std::make_shared<State>();
    // Fading down from the volume of this moment avoids a jump: a player interrupted at 0.4 falls
    // from 0.4, not from 1.
    for (auto p : outgoing) state->outgoing.push_back({p, graph_.playerVolume(p)});
    state->incoming = incoming;
    std::weak_ptr<AudioManager*> weak = self_;
    // A music change takes 24 ticks of about 33 ms, a stop 24 ticks of 25 ms.
    fadeTimer_ = queue->scheduleRepeating(duration / kFadeSteps, [weak, state] {
        auto self = weak.lock();
        if (!self) return;
        AudioManager& m = **self;
        state->count += 1;
        // The ramp is linear: at tick 12 e is 0.5, so outgoing players are at half their starting
        // volume and the incoming one is at 0.5.
        const float e = static_cast<float>(state->count) / static_cast<float>(kFadeSteps);
        for (const auto& f : state->outgoing) m.graph_.setPlayerVolume(f.player, f.from * (1.0f - e));
        if (state->incoming) m.graph_.setPlayerVolume(*state->incoming, e);
        if (state->count >= kFadeSteps) {
            if (m.fadeTimer_) m.services_.mainQueue->cancel(*m.fadeTimer_);
            m.fadeTimer_.reset();
            for (const auto& f : state->outgoing) {
                // With no incoming player the optional is empty and equals no id, so all the faded
                // players stop.
                if (f.player != state->incoming) m.graph_.stop(f.player);
            }
        }
    });
}

void AudioManager::silenceEverything() {
    if (fadeTimer_ && services_.mainQueue) services_.mainQueue->cancel(*fadeTimer_);
    fadeTimer_.reset();
    for (auto p : musicPlayers_) graph_.stop(p);
    for (auto v : voices_) graph_.stop(v);
    // The wanted loop is kept, so sound coming back brings it back.
    currentTrack_.reset();
}

}  // namespace qv
