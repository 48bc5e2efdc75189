#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/dispatch/BackgroundWorker.h"

namespace qv {

// Work started early on the worker, before the main thread needs it, so that it goes on while
// the main thread does something else (the window being made). At the point its result is
// needed, `finish` returns once it is done: it waits for the worker if the worker has begun
// it, or does it there and then if the worker has not (busy with jobs queued before it), so the
// main thread never waits for more than the work itself. The work runs exactly once. The
// object must outlive the work's captures' use: it finishes the work when destroyed.
class EarlyJob {
public:
    EarlyJob(BackgroundWorker& worker, std::function<void()> work);
    ~EarlyJob();
    EarlyJob(const EarlyJob&) = delete;
    EarlyJob& operator=(const EarlyJob&) = delete;

    void finish();

private:
    struct State {
        enum class Phase { queued, running, done };
        std::mutex mutex;
        std::condition_variable changed;
        Phase phase = Phase::queued;
        std::function<void()> work;
    };
    std::shared_ptr<State> state_;
};

}  // namespace qv
