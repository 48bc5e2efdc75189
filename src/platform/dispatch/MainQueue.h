#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/dispatch/Clock.h"

namespace qv {

// The main thread's task queue: background work (room pictures, the sound bank) hands its
// result back by posting a task; the frame loop calls drain() between frames. Repeating
// timers (fades, the day check) fire from drain() too, so all of it runs on the main thread.
class MainQueue {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;

    explicit MainQueue(Clock clock = steadySeconds);

    // The process's main queue.
    static MainQueue& main();

    // Safe from any thread.
    void post(Task task);

    // Main thread only. Fires every `interval` seconds (the first time one interval from
    // now) until cancelled. A timer that fell behind fires once per drain, not in a burst.
    TimerId scheduleRepeating(double interval, Task task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // Runs the posted tasks (including ones posted while draining) and the due timers.
    // Returns how many tasks and timer ticks ran.
    int drain();

    double now() const { return clock_(); }

private:
    struct Timer {
        TimerId id;
        double interval;
        double due;
        Task task;
    };

    Clock clock_;
    std::mutex mutex_;
    std::vector<Task> posted_;
    std::vector<Timer> timers_;
    TimerId nextTimer_ = 1;
};

}  // namespace qv
