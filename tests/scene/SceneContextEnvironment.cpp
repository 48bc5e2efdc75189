#include <gtest/gtest.h>

#include <memory>

#include "art/ArtContext.h"
#include "audio/AudioContext.h"
#include "platform/dispatch/DispatchContext.h"
#include "support/ManualAudioOutput.h"

namespace {

// A scene reaches the main queue, the worker, the sound manager and the texture cache, so
// the scene tests build them once, in the game's order, with an output that has no device
// and a bank that is never rendered (the manager is never started: tests watch its requests).
class SceneContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        dispatch_ = std::make_unique<qv::DispatchContext>();
        qv::AudioOptions audio;
        audio.output = std::make_unique<qv::ManualAudioOutput>();
        audio.renderBank = [] { return qv::SoundBank{}; };
        audio_ = std::make_unique<qv::AudioContext>(*dispatch_, std::move(audio));
        art_ = std::make_unique<qv::ArtContext>();
    }
    void TearDown() override {
        art_.reset();
        audio_.reset();
        dispatch_.reset();
    }

private:
    std::unique_ptr<qv::DispatchContext> dispatch_;
    std::unique_ptr<qv::AudioContext> audio_;
    std::unique_ptr<qv::ArtContext> art_;
};

[[maybe_unused]] ::testing::Environment* const kSceneContext =
    ::testing::AddGlobalTestEnvironment(new SceneContextEnvironment);

}  // namespace
