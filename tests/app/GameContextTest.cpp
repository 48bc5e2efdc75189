#include <gtest/gtest.h>

#include <memory>

#include "app/GameContext.h"
#include "art/Sprites.h"
#include "support/ThreadedAudioOutput.h"

namespace qv {
namespace {

// A bank of two short loops and one blip per effect, quick to render.
SoundBank smallBank() {
    SoundBank bank;
    const auto blip = std::make_shared<const std::vector<float>>(64, 0.25f);
    for (auto& variants : bank.effects) variants.push_back(blip);
    for (auto& track : bank.music) track = std::make_shared<const std::vector<float>>(300, 0.5f);
    return bank;
}

GameContextOptions withThreadedOutput(ThreadedAudioOutput*& output) {
    auto device = std::make_unique<ThreadedAudioOutput>();
    output = device.get();
    GameContextOptions options;
    options.dispatch.workerThreads = 2;
    options.audio.output = std::move(device);
    options.audio.renderBank = smallBank;
    return options;
}

TEST(GameContext, AccessorsReachTheLiveContextsMembers) {
    ThreadedAudioOutput* output = nullptr;
    GameContext context(withThreadedOutput(output));
    EXPECT_EQ(&MainQueue::main(), &context.dispatch().mainQueue());
    EXPECT_EQ(&BackgroundWorker::shared(), &context.dispatch().worker());
    EXPECT_EQ(&AudioManager::shared(), &context.audio().manager());
    EXPECT_EQ(&Sprites::textureCache(), &context.art().sprites().textures);
    EXPECT_EQ(&Sprites::portraitCache(), &context.art().sprites().portraits);
    EXPECT_EQ(&context.audio().output(), output);
}

// The game's whole life in small: sound playing from the output's own thread, a worker,
// pictures in the cache; then everything torn down while the output thread is rendering.
// Under the sanitizers a thread left running on a graph that is gone fails here.
TEST(GameContext, BuildsAndTearsDownWithTheOutputThreadRendering) {
    for (int round = 0; round < 10; ++round) {
        ThreadedAudioOutput* output = nullptr;
        GameContext context(withThreadedOutput(output));
        AudioManager& audio = AudioManager::shared();
        audio.start();
        audio.playMusic(MusicTrack::menu);
        BackgroundWorker::shared().waitIdle();
        MainQueue::main().drain();
        ASSERT_TRUE(audio.isReady());
        audio.play(SFX::hit, 1);
        output->waitForPulls(4);
        EXPECT_GT(output->peak(), 0.0f);
        EXPECT_FALSE(Sprites::glow()->empty());
        EXPECT_EQ(Sprites::textureCache().count("fx-glow"), 1u);
    }
}

TEST(GameContext, EachContextStartsWithEmptyCaches) {
    ThreadedAudioOutput* output = nullptr;
    {
        GameContext first(withThreadedOutput(output));
        Sprites::glow();
        EXPECT_EQ(Sprites::textureCache().size(), 1u);
    }
    GameContext second(withThreadedOutput(output));
    EXPECT_TRUE(Sprites::textureCache().empty());
}

TEST(GameContext, AskingWithNoLiveContextIsAFatalError) {
    EXPECT_DEATH(Sprites::textureCache(), "Sprites::textureCache\\(\\): no live context");
    EXPECT_DEATH(Sprites::glow(), "no live context");
    EXPECT_DEATH(AudioManager::shared(), "AudioManager::shared\\(\\): no live context");
}

}  // namespace
}  // namespace qv
