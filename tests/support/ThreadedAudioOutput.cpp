/*
 * Renders a graph over and over on a thread of its own, counting the buffers and keeping the
 * loudest sample under a mutex the readers share. The graph must stay alive until stop() has
 * joined that thread.
 */
#include "support/ThreadedAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

ThreadedAudioOutput::~ThreadedAudioOutput() { stop(); }

bool ThreadedAudioOutput::start(AudioGraph& graph) {
    stop();
    running_ = true;
    thread_ = std::thread([this, g = &graph] { run(g); });
    return true;
}

void ThreadedAudioOutput::stop() {
    running_ = false;
    // Once the join returns, no render is under way and the graph may go.
    if (thread_.joinable()) thread_.join();
}

void ThreadedAudioOutput::run(AudioGraph* graph) {
    std::vector<float> out(256);
    while (running_) {
        graph->render(out.data(), out.size());
        float loudest = 0;
        for (float s : out) loudest = std::max(loudest, std::fabs(s));
        {
            std::lock_guard lock(mutex_);
            ++pulls_;
            peak_ = std::max(peak_, loudest);
        }
        pulled_.notify_all();
        std::this_thread::yield();
    }
}

void ThreadedAudioOutput::waitForPulls(std::uint64_t count) {
    std::unique_lock lock(mutex_);
    // Counted from this call: after 10 pulls, a count of 3 waits for the 13th.
    const std::uint64_t target = pulls_ + count;
    pulled_.wait(lock, [&] { return pulls_ >= target || !running_; });
}

std::uint64_t ThreadedAudioOutput::pulls() const {
    std::lock_guard lock(mutex_);
    return pulls_;
}

float ThreadedAudioOutput::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

}  // namespace qv
