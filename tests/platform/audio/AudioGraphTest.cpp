#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/audio/AudioGraph.h"
#include "platform/audio/AudioOutput.h"

namespace qv {
namespace {

SampleBuffer buffer(std::vector<float> samples) {
    return std::make_shared<const std::vector<float>>(std::move(samples));
}

TEST(AudioGraph, SumsVoicesThroughTheirMixersAndClamps) {
    AudioGraph g;
    auto music = g.addMixer();
    auto sfx = g.addMixer();
    auto a = *g.addPlayer(music);
    auto b = *g.addPlayer(sfx);
    g.setMixerVolume(music, 0.5f);
    g.setPlayerVolume(b, 2.0f);
    g.play(a, buffer({1, 1, 1, 1}), true);
    g.play(b, buffer({0.25f, 0.5f}), false);
    float out[6];
    g.render(out, 6);
    EXPECT_FLOAT_EQ(out[0], 1.0f);   // 0.5 + 0.5
    EXPECT_FLOAT_EQ(out[1], 1.0f);   // 0.5 + 1.0, clamped
    EXPECT_FLOAT_EQ(out[2], 0.5f);   // the effect has ended
    EXPECT_FALSE(g.isPlaying(b));
    EXPECT_TRUE(g.isPlaying(a));     // the loop wraps
    EXPECT_EQ(g.position(a), 2u);
}

TEST(AudioGraph, StopAndReplayStartFromTheBeginning) {
    AudioGraph g;
    auto p = *g.addPlayer(g.addMixer());
    g.play(p, buffer({0.1f, 0.2f, 0.3f}), false);
    float out[2];
    g.render(out, 2);
    g.stop(p);
    g.render(out, 2);
    EXPECT_EQ(out[0], 0.0f);
    g.play(p, buffer({0.1f, 0.2f, 0.3f}), false);
    g.render(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    g.play(p, nullptr, false);  // nothing to play is a stop
    EXPECT_FALSE(g.isPlaying(p));
}

TEST(AudioGraph, PlayerNeedsAnExistingMixer) {
    AudioGraph g;
    EXPECT_EQ(g.addPlayer(0), std::nullopt);
    const auto m = g.addMixer();
    EXPECT_EQ(g.addPlayer(m + 1), std::nullopt);
    EXPECT_EQ(g.addPlayer(AudioGraph::MixerId(-1)), std::nullopt);
    const auto p = g.addPlayer(m);
    ASSERT_TRUE(p.has_value());
    g.play(*p, buffer({0.25f}), true);
    float out[2];
    g.render(out, 2);  // only players on real mixers are rendered
    EXPECT_FLOAT_EQ(out[1], 0.25f);
}

// The audio thread renders long blocks while the main thread swaps buffers of very different
// lengths in and out. Whatever the interleaving, a player's position lies within the buffer
// it holds, and a rendered block stays within [0, 1] (every sample is a level of 0.01 to
// 0.05 times volumes up to one, and the sum is clamped). A render that runs on with a buffer
// or position that changed under it breaks one or the other.
TEST(AudioGraph, MainThreadChangesWhileTheAudioThreadRenders) {
    AudioGraph g;
    auto m = g.addMixer();
    std::vector<AudioGraph::PlayerId> players;
    for (int i = 0; i < 4; ++i) players.push_back(*g.addPlayer(m));
    const std::size_t lengths[] = {64, 5000, 97, 3001, 700};
    std::vector<SampleBuffer> buffers;
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        buffers.push_back(buffer(std::vector<float>(lengths[i], 0.01f * static_cast<float>(i + 1))));
    }

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<int> badBlocks{0};
    std::atomic<int> soundingBlocks{0};
    std::thread audio([&] {
        std::vector<float> out(4096);
        while (!done) {
            g.render(out.data(), out.size());
            if (std::any_of(out.begin(), out.end(), [](float s) { return !(s >= 0.0f && s <= 1.0f); })) ++badBlocks;
            if (std::any_of(out.begin(), out.end(), [](float s) { return s > 0.0f; })) ++soundingBlocks;
            ++blocks;
        }
    });
    int strayPositions = 0;
    for (int i = 0; i < 4000 || blocks < 300; ++i) {
        const auto p = players[static_cast<std::size_t>(i) % players.size()];
        g.play(p, buffers[static_cast<std::size_t>(i) % buffers.size()], i % 2 == 0);
        g.setPlayerVolume(p, static_cast<float>(i % 8) / 7.0f);
        g.setMixerVolume(m, i % 2 == 0 ? 0.5f : 1.0f);
        if (i % 3 == 0) g.stop(p);
        for (auto q : players) {
            const SampleBuffer held = g.buffer(q);
            if (g.position(q) > (held ? held->size() : 0)) ++strayPositions;
        }
    }
    done = true;
    audio.join();
    EXPECT_GE(blocks.load(), 300);
    EXPECT_GT(soundingBlocks.load(), 0);
    EXPECT_EQ(badBlocks.load(), 0);
    EXPECT_EQ(strayPositions, 0);
}

// ALSA with an empty configuration knows no card and no default device, as on a machine
// without sound: every open would print the backend's complaints. The output says once that
// there is no device and retries without a word.
TEST(SdlAudioOutput, WithoutADeviceSaysSoOnceAndRetriesQuietly) {
    const std::string config = ::testing::TempDir() + "quorvale-empty-alsa.conf";
    std::FILE* f = std::fopen(config.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    AudioGraph g;
    auto output = makeSdlAudioOutput();
    ::testing::internal::CaptureStderr();
    int started = 0;
    for (int i = 0; i < 5; ++i) started += output->start(g) ? 1 : 0;
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(output->isRunning());
    EXPECT_EQ(said, "quorvale: no sound device; playing without sound\n");
}

TEST(SdlAudioOutput, OpensTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioGraph g;
    auto p = *g.addPlayer(g.addMixer());
    g.play(p, buffer(std::vector<float>(44100, 0.1f)), true);
    auto output = makeSdlAudioOutput();
    ASSERT_TRUE(output->start(g)) << SDL_GetError();
    EXPECT_TRUE(output->isRunning());
    EXPECT_FALSE(output->wasLost());
    // Starting again reopens cleanly.
    EXPECT_TRUE(output->start(g));
    EXPECT_TRUE(output->isRunning());
    output->stop();
    EXPECT_FALSE(output->isRunning());
    EXPECT_FALSE(output->wasLost());
}

}  // namespace
}  // namespace qv
