#pragma once

#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/LiveInstance.h"
#include "platform/dispatch/MainQueue.h"

namespace qv {

struct DispatchOptions {
    // What the main queue's timers read; tests hand in a ManualClock's.
    Clock clock = steadySeconds;
    // Threads of the background worker; 0 gives one per core.
    unsigned workerThreads = 0;
};

// The first layer of the context: the main thread's queue (and its clock), then the
// background worker. Torn down in reverse: the worker finishes its jobs (which may still post
// to the queue) before the queue goes.
class DispatchContext {
public:
    explicit DispatchContext(DispatchOptions options = {});
    DispatchContext(const DispatchContext&) = delete;
    DispatchContext& operator=(const DispatchContext&) = delete;

    MainQueue& mainQueue() { return queue_; }
    BackgroundWorker& worker() { return worker_; }

private:
    MainQueue queue_;
    LiveInstance<MainQueue> liveQueue_;
    BackgroundWorker worker_;
    LiveInstance<BackgroundWorker> liveWorker_;
};

}  // namespace qv
