/*
 * Runs jobs on a fixed set of threads, started in the order submitted. One mutex guards the queue,
 * the busy count and the stop flag.
 */
#include "platform/dispatch/BackgroundWorker.h"

#include <algorithm>

#include "platform/dispatch/LiveInstance.h"

namespace qv {

BackgroundWorker::BackgroundWorker(unsigned threads) {
    threads = std::max(1u, threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

// Jobs still queued are run before the threads end, so this can block for as long as they take.
BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

BackgroundWorker& BackgroundWorker::shared() {
    return LiveInstance<BackgroundWorker>::get("BackgroundWorker::shared()");
}

void BackgroundWorker::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Must not be called from a job, whose own busy count would keep it waiting.
void BackgroundWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void BackgroundWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, or waitIdle could see no work between the
            // two.
            ++busy_;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        idle_.notify_all();
    }
}

}  // namespace qv
