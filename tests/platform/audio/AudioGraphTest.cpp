#include <gtest/gtest.h>

#include <cstdlib>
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
    auto a = g.addPlayer(music);
    auto b = g.addPlayer(sfx);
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
    auto p = g.addPlayer(g.addMixer());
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

TEST(AudioGraph, MainThreadChangesWhileTheAudioThreadRenders) {
    AudioGraph g;
    auto m = g.addMixer();
    std::vector<AudioGraph::PlayerId> players;
    for (int i = 0; i < 4; ++i) players.push_back(g.addPlayer(m));
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(256);
        while (!done) g.render(out.data(), out.size());
    });
    auto samples = buffer(std::vector<float>(1000, 0.1f));
    for (int i = 0; i < 2000; ++i) {
        auto p = players[i % players.size()];
        g.play(p, samples, i % 2 == 0);
        g.setPlayerVolume(p, static_cast<float>(i % 7) / 7.0f);
        g.setMixerVolume(m, 0.5f);
        if (i % 3 == 0) g.stop(p);
    }
    done = true;
    audio.join();
    SUCCEED();
}

TEST(SdlAudioOutput, OpensTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioGraph g;
    auto p = g.addPlayer(g.addMixer());
    g.play(p, buffer(std::vector<float>(44100, 0.1f)), true);
    auto output = makeSdlAudioOutput();
    ASSERT_TRUE(output->start(g)) << SDL_GetError();
    EXPECT_TRUE(output->isRunning());
    EXPECT_FALSE(output->wasLost());
    // Starting again reopens cleanly.
    EXPECT_TRUE(output->start(g));
    EXPECT_TRUE(output->isRunning());
}

}  // namespace
}  // namespace qv
