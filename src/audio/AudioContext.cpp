/*
 * Fills in whatever the options leave out and wires graph, output and dispatch layer into the
 * manager through servicesFor, which runs while the manager is being constructed and so needs
 * output_ set before it.
 */
#include "audio/AudioContext.h"

#include <random>

namespace qv {

namespace {

AudioManager::Services servicesFor(DispatchContext& dispatch, AudioOutput& output,
                                   std::function<SoundBank()> renderBank) {
    AudioManager::Services s;
    s.output = &output;
    s.mainQueue = &dispatch.mainQueue();
    s.inBackground = [worker = &dispatch.worker()](std::function<void()> job) { worker->submit(std::move(job)); };
    s.renderBank = renderBank ? std::move(renderBank) : [] { return SoundBank::render(0); };
    s.pickVariant = [engine = std::minstd_rand(std::random_device{}())](std::size_t n) mutable {
        // Both bounds are inclusive, so n must be at least 1; with 0 the upper bound would wrap to
        // the largest size_t.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine);
    };
    return s;
}

}  // namespace

AudioContext::AudioContext(DispatchContext& dispatch, AudioOptions options)
    : output_(options.output ? std::move(options.output) : makeSdlAudioOutput()),
      manager_(graph_, servicesFor(dispatch, *output_, std::move(options.renderBank))),
      liveManager_(manager_, "AudioManager::shared()") {}

AudioContext::~AudioContext() {
    // The output's thread renders from the graph (through the manager's players) until now.
    output_->stop();
}

}  // namespace qv
