#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/audio/AudioOutput.h"

namespace qv {

// An output that pulls from the graph on a thread of its own as fast as it can, as SDL's
// device thread does (only without the pauses): whatever still renders from a graph that is
// gone shows at once under the sanitizers.
class ThreadedAudioOutput : public AudioOutput {
public:
    ~ThreadedAudioOutput() override;

    bool start(AudioGraph& graph) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    bool wasLost() const override { return false; }

    // Blocks until the thread has rendered `count` more buffers.
    void waitForPulls(std::uint64_t count);
    std::uint64_t pulls() const;
    // The largest magnitude of any sample rendered so far.
    float peak() const;

private:
    void run(AudioGraph* graph);

    std::atomic<bool> running_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable pulled_;
    std::uint64_t pulls_ = 0;
    float peak_ = 0;
};

}  // namespace qv
