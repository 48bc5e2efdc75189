/*
 * Drives the audio manager without a sound card and without waiting for real time. Rendering the
 * sounds is handed out as a background job and its result comes back through the main queue, which
 * also carries the fade steps and the device checks. A test therefore controls each stage by
 * running jobs, advancing the clock and draining the queue, then looks at the players in the
 * graph. The last tests build the whole audio context with real threads to cover start-up and
 * tear-down.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "audio/AudioContext.h"
#include "audio/AudioManager.h"
#include "support/ManualAudioOutput.h"
#include "support/ThreadedAudioOutput.h"

namespace qv {
namespace {

SampleBuffer samples(std::size_t count, float value = 0.5f) {
    return std::make_shared<const std::vector<float>>(count, value);
}

// A bank small enough to build in a test: every buffer has a length of its own so a test
// can tell which one a voice holds.
SoundBank tinyBank() {
    // Effect i in variant v is 100 + 10 * i + v samples long, so variant 1 of effect 3 has 131.
    // Coin chimes start at 1000 and music loops at 2000, in the order of their indices.
    SoundBank bank;
    for (std::size_t i = 0; i < kSFXCount; ++i) {
        for (int v = 0; v < 3; ++v) bank.effects[i].push_back(samples(100 + i * 10 + v));
    }
    for (int i = 0; i < SoundBank::kCoinChimes; ++i) bank.coins.push_back(samples(1000 + i));
    for (std::size_t i = 0; i < kMusicTrackCount; ++i) bank.music[i] = samples(2000 + i);
    return bank;
}

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() : queue(clock.clock()) {}

    AudioManager& make(bool deviceAvailable = true) {
        output->available = deviceAvailable;
        AudioManager::Services s;
        s.output = output;
        s.mainQueue = &queue;
        s.inBackground = [this](std::function<void()> job) { pending.push_back(std::move(job)); };
        s.renderBank = [this] {
            ++renders;
            return tinyBank();
        };
        // Always taking variant 0 makes the length of the buffer in a voice predictable.
        s.pickVariant = [](std::size_t) { return std::size_t{0}; };
        manager = std::make_unique<AudioManager>(graph, std::move(s));
        return *manager;
    }

    // Runs the background rendering and installs its result, as the frame loop would.
    void finishRendering() {
        // The jobs run before the queue is drained, because the finished bank arrives through it.
        // A job must not add another to pending here, since growing the vector would break this
        // loop.
        for (auto& job : pending) job();
        pending.clear();
        queue.drain();
    }

    void tick(double seconds) {
        // The clock moves first, so that work falling due within this step is run by the drain
        // that follows.
        clock.advance(seconds);
        queue.drain();
    }

    void fadeFully(double duration) {
        // The extra nanosecond keeps rounding from leaving a step just short of its time. The
        // duration must be that of the fade under way: 0.8 seconds when a loop starts and 0.6 when
        // music stops.
        for (int i = 0; i < AudioManager::kFadeSteps; ++i) tick(duration / AudioManager::kFadeSteps + 1e-9);
    }

    std::size_t heldLength(AudioGraph::PlayerId p) {
        auto b = manager->graph().buffer(p);
        return b ? b->size() : 0;
    }

    // The clock is declared before the queue, which is constructed from it.
    ManualClock clock;
    MainQueue queue;
    AudioGraph graph;
    ManualAudioOutput device;
    ManualAudioOutput* output = &device;
    std::vector<std::function<void()>> pending;
    int renders = 0;
    // Declared last and so destroyed first, while the graph, the queue and the device it was given
    // still exist.
    std::unique_ptr<AudioManager> manager;
};

// Effects asked for too early are dropped and not saved up: after the bank is in, a single play
// moves the next voice to 1, not 3.
TEST_F(AudioManagerTest, NothingPlaysBeforeTheBankIsIn) {
    auto& m = make();
    m.start();
    m.play(SFX::hit, 1);
    m.playCoin(3);
    EXPECT_EQ(m.nextVoice(), 0);
    EXPECT_FALSE(m.isReady());
    finishRendering();
    EXPECT_TRUE(m.isReady());
    m.play(SFX::hit, 1);
    EXPECT_EQ(m.nextVoice(), 1);
}

// Unlike an effect, a music request made too early is remembered. Once the bank arrives the loop
// starts at volume 0 and rises by 1/24 with each step.
TEST_F(AudioManagerTest, MusicWantedBeforeTheBankStartsWhenItIsIn) {
    auto& m = make();
    m.start();
    m.playMusic(MusicTrack::menu);
    EXPECT_FALSE(m.currentTrack());
    finishRendering();
    ASSERT_EQ(m.currentTrack(), MusicTrack::menu);
    const auto incoming = m.musicPlayer(m.activeMusicPlayer());
    EXPECT_EQ(heldLength(incoming), 2000u);
    EXPECT_EQ(m.graph().playerVolume(incoming), 0.0f);
    tick(0.8 / 24 + 1e-9);
    EXPECT_FLOAT_EQ(m.graph().playerVolume(incoming), 1.0f / 24.0f);
    fadeFully(0.8);
    EXPECT_FLOAT_EQ(m.graph().playerVolume(incoming), 1.0f);
    EXPECT_FALSE(m.isFading());
}

// Asking again for the loop that is playing keeps the same player. Stopping clears the wanted
// track at once, so the same loop can be started anew afterwards.
TEST_F(AudioManagerTest, CurrentLoopIsNotRestartedButIsAfterStop) {
    auto& m = make();
    m.start();
    finishRendering();
    m.playMusic(MusicTrack::dungeon);
    const int active = m.activeMusicPlayer();
    m.playMusic(MusicTrack::dungeon);
    EXPECT_EQ(m.activeMusicPlayer(), active);
    m.stopMusic();
    EXPECT_FALSE(m.wantedTrack());
    fadeFully(0.6);
    EXPECT_FALSE(m.graph().isPlaying(m.musicPlayer(active)));
    m.playMusic(MusicTrack::dungeon);
    EXPECT_EQ(m.currentTrack(), MusicTrack::dungeon);
    EXPECT_TRUE(m.graph().isPlaying(m.musicPlayer(m.activeMusicPlayer())));
}

// After 6 of 24 steps the dungeon loop is at 0.25, and one step into the next fade it must be at
// 0.25 * 23/24, about 0.24. Fading it from full volume would make it jump to about 0.96.
TEST_F(AudioManagerTest, SecondFadeStartsFromTheOutgoingVolumeOfThatMoment) {
    auto& m = make();
    m.start();
    finishRendering();
    m.playMusic(MusicTrack::menu);
    fadeFully(0.8);
    const auto menuPlayer = m.musicPlayer(m.activeMusicPlayer());
    m.playMusic(MusicTrack::dungeon);
    for (int i = 0; i < 6; ++i) tick(0.8 / 24 + 1e-9);
    const auto dungeonPlayer = m.musicPlayer(m.activeMusicPlayer());
    const float dungeonAt = m.graph().playerVolume(dungeonPlayer);
    EXPECT_FLOAT_EQ(dungeonAt, 0.25f);
    m.playMusic(MusicTrack::boss);  // takes the menu player back for the boss loop
    EXPECT_EQ(m.musicPlayer(m.activeMusicPlayer()), menuPlayer);
    tick(0.8 / 24 + 1e-9);
    EXPECT_FLOAT_EQ(m.graph().playerVolume(dungeonPlayer), dungeonAt * (1.0f - 1.0f / 24.0f));
}

// Ten steps into the cross-fade both loops are audible, the old one at 14/24 and the new one at
// 10/24, so stopping has to deal with both players and not just the active one.
TEST_F(AudioManagerTest, StopDuringACrossFadeSilencesBothPlayers) {
    auto& m = make();
    m.start();
    finishRendering();
    m.playMusic(MusicTrack::menu);
    fadeFully(0.8);
    m.playMusic(MusicTrack::dungeon);
    for (int i = 0; i < 10; ++i) tick(0.8 / 24 + 1e-9);
    m.stopMusic();
    fadeFully(0.6);
    EXPECT_FALSE(m.graph().isPlaying(m.musicPlayer(0)));
    EXPECT_FALSE(m.graph().isPlaying(m.musicPlayer(1)));
}

// The 14 voices are used in turn, so after 14 effects the next is voice 0 again. The new effect
// replaces its buffer and volume and starts from the first sample, even though the old one is
// still playing.
TEST_F(AudioManagerTest, FifteenthEffectCutsOffTheOldest) {
    auto& m = make();
    m.start();
    finishRendering();
    for (int i = 0; i < 14; ++i) m.play(SFX::swing, 0.5f);
    EXPECT_EQ(m.nextVoice(), 0);
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(m.graph().isPlaying(m.voice(i)));
    m.play(SFX::bossRoar, 0.25f);
    EXPECT_EQ(heldLength(m.voice(0)), 100u + index(SFX::bossRoar) * 10);
    EXPECT_EQ(m.graph().playerVolume(m.voice(0)), 0.25f);
    EXPECT_EQ(m.graph().position(m.voice(0)), 0u);
}

TEST_F(AudioManagerTest, CoinChimeByChainLength) {
    auto& m = make();
    m.start();
    finishRendering();
    struct Case { int chain; std::size_t chime; };
    // Chain n plays chime n - 1, held between 0 and 9: 5 gives 4 and 25 gives 9. The integer
    // limits are included because subtracting 1 from INT_MIN would overflow if done before the
    // clamp.
    for (auto c : {Case{0, 0}, Case{1, 0}, Case{5, 4}, Case{25, 9}, Case{INT_MIN, 0}, Case{INT_MAX, 9}}) {
        // Read before playing, since playCoin moves on to the next voice.
        const int voice = m.nextVoice();
        m.playCoin(c.chain);
        EXPECT_EQ(heldLength(m.voice(voice)), 1000 + c.chime) << "chain " << c.chain;
        EXPECT_EQ(m.graph().playerVolume(m.voice(voice)), 0.8f);
    }
}

TEST_F(AudioManagerTest, LootSoundOfARarity) {
    auto& m = make();
    m.start();
    finishRendering();
    m.playLoot(Rarity::legendary);
    // The length names both the effect and variant 0, so this checks which sound the rarity was
    // mapped to.
    EXPECT_EQ(heldLength(m.voice(0)), 100u + index(SFX::lootLegendary) * 10);
    EXPECT_EQ(m.graph().playerVolume(m.voice(0)), 1.0f);
}

TEST_F(AudioManagerTest, MixerVolumes) {
    auto& m = make();
    m.setMusicVolume(0.4f);
    // The music mixer gets three quarters of the setting (0.4 * 0.75 = 0.3), while the effects
    // mixer gets its setting unchanged.
    EXPECT_FLOAT_EQ(m.graph().mixerVolume(m.musicMixer()), 0.3f);
    m.setSfxVolume(0.2f);
    EXPECT_FLOAT_EQ(m.graph().mixerVolume(m.sfxMixer()), 0.2f);
    EXPECT_FLOAT_EQ(m.graph().mixerVolume(m.musicMixer()), 0.3f);
    m.start();
    // Volumes set before start must survive it.
    EXPECT_FLOAT_EQ(m.graph().mixerVolume(m.musicMixer()), 0.3f);
}

// A disabled manager neither opens the device nor queues any rendering, but it still notes which
// loop is wanted.
TEST_F(AudioManagerTest, DisabledManagerNeverStarts) {
    auto& m = make();
    m.setEnabled(false);
    m.start();
    EXPECT_EQ(output->starts, 0);
    EXPECT_TRUE(pending.empty());
    m.playMusic(MusicTrack::menu);
    m.play(SFX::hit, 1);
    EXPECT_EQ(m.nextVoice(), 0);
    EXPECT_EQ(m.wantedTrack(), MusicTrack::menu);
}

// A second start would otherwise open the device again and render the bank twice.
TEST_F(AudioManagerTest, SecondStartDoesNothing) {
    auto& m = make();
    m.start();
    m.start();
    EXPECT_EQ(output->starts, 1);
    EXPECT_EQ(pending.size(), 1u);
}

TEST_F(AudioManagerTest, TurningSoundOffStopsEveryVoiceAndOnBringsTheLoopBack) {
    auto& m = make();
    m.start();
    finishRendering();
    m.playMusic(MusicTrack::menu);
    m.play(SFX::hit, 1);
    m.setEnabled(false);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(m.graph().isPlaying(m.musicPlayer(i)));
    EXPECT_FALSE(m.graph().isPlaying(m.voice(0)));
    // No new playMusic call is made here: the manager has kept the wanted loop while the sound was
    // off.
    m.setEnabled(true);
    EXPECT_EQ(m.currentTrack(), MusicTrack::menu);
}

TEST_F(AudioManagerTest, LostDeviceIsReopenedAndTheLoopRestarts) {
    auto& m = make();
    m.start();
    finishRendering();
    m.playMusic(MusicTrack::boss);
    fadeFully(0.8);
    float out[64];
    // Pulling 64 samples moves the loop off its beginning, so that the position of 0 at the end
    // proves a restart.
    output->pull(out, 64);
    const auto player = m.musicPlayer(m.activeMusicPlayer());
    EXPECT_EQ(m.graph().position(player), 64u);
    output->loseDevice();
    m.play(SFX::hit, 1);  // silent while the device is gone
    EXPECT_EQ(m.nextVoice(), 0);
    // The loss is noticed by the periodic check, which opens the device a second time and starts
    // the wanted loop again.
    tick(AudioManager::kDeviceCheckInterval);
    EXPECT_TRUE(output->isRunning());
    EXPECT_EQ(output->starts, 2);
    EXPECT_EQ(m.currentTrack(), MusicTrack::boss);
    EXPECT_EQ(m.graph().position(m.musicPlayer(m.activeMusicPlayer())), 0u);
}

// Rendering waits for a working device, so a failed start leaves no job pending, nor does a check
// that finds no device. The check after the device appears queues the job, and the loop asked for
// at the beginning then plays.
TEST_F(AudioManagerTest, WithoutADeviceNothingIsRenderedUntilOneAppears) {
    auto& m = make(false);
    m.start();
    m.playMusic(MusicTrack::menu);
    m.play(SFX::hit, 1);
    tick(AudioManager::kDeviceCheckInterval);
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(m.isReady());
    output->available = true;
    tick(AudioManager::kDeviceCheckInterval);
    finishRendering();
    EXPECT_TRUE(m.isReady());
    EXPECT_EQ(m.currentTrack(), MusicTrack::menu);
}

// The audio layer of the context over SDL's dummy driver, whose thread pulls from the graph
// as a sound card's would, built and torn down with the music playing.
TEST(AudioContext, PlaysThroughTheDummyDriverAndStopsItBeforeTheGraphGoes) {
    // SDL reads this variable when its audio is initialised, so it must be set before the context
    // is built.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 3; ++round) {
        DispatchContext dispatch({.workerThreads = 1});
        AudioOptions options;
        options.renderBank = tinyBank;
        AudioContext audio(dispatch, std::move(options));
        AudioManager& m = AudioManager::shared();
        EXPECT_EQ(&m, &audio.manager());
        m.start();
        m.playMusic(MusicTrack::menu);
        // The worker has to finish the bank before the queue is drained; drained too early, the
        // queue could miss the result and the manager would not be ready.
        dispatch.worker().waitIdle();
        dispatch.mainQueue().drain();
        ASSERT_TRUE(m.isReady());
        ASSERT_TRUE(audio.output().isRunning());
        EXPECT_EQ(m.currentTrack(), MusicTrack::menu);
        m.play(SFX::uiTap, 1);
        EXPECT_EQ(m.nextVoice(), 1);
    }
}

// An output whose thread never pauses: anything still rendering after the graph is gone
// shows under the sanitizers.
TEST(AudioContext, TearsDownWhileTheOutputThreadRenders) {
    for (int round = 0; round < 20; ++round) {
        auto device = std::make_unique<ThreadedAudioOutput>();
        // Ownership moves into the options below, so this plain pointer is kept for the test and
        // is valid only as long as the context holds the output.
        ThreadedAudioOutput* threaded = device.get();
        DispatchContext dispatch({.workerThreads = 1});
        AudioOptions options;
        options.output = std::move(device);
        options.renderBank = tinyBank;
        AudioContext audio(dispatch, std::move(options));
        audio.manager().start();
        audio.manager().playMusic(MusicTrack::boss);
        dispatch.worker().waitIdle();
        dispatch.mainQueue().drain();
        ASSERT_TRUE(audio.manager().isReady());
        audio.manager().play(SFX::hit, 1);
        // Waiting for three pulls makes sure the thread really is rendering when the round ends.
        // The context is then destroyed before the dispatch context, in reverse order of
        // declaration.
        threaded->waitForPulls(3);
        EXPECT_TRUE(threaded->isRunning());
    }
}

TEST(AudioContext, SharedIsTheLiveContextsManager) {
    {
        DispatchContext dispatch({.workerThreads = 1});
        AudioOptions options;
        options.output = std::make_unique<ManualAudioOutput>();
        AudioContext audio(dispatch, std::move(options));
        EXPECT_EQ(&AudioManager::shared(), &audio.manager());
    }
    // The context ended with the block above, so shared has no manager to return and must abort
    // with this message. The parentheses are escaped because the text is matched as a regular
    // expression.
    EXPECT_DEATH(AudioManager::shared(), "AudioManager::shared\\(\\): no live context");
}

}  // namespace
}  // namespace qv
