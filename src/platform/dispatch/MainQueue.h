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

    // The main queue of the live context (see DispatchContext); a fatal error when none is.
    static MainQueue& main();

    // Safe from any thread.
    void post(Task task);

    // Main thread only. Fires every `interval` seconds (the first time one interval from
    // now) until cancelled. A timer that fell behind fires once per drain, not in a burst.
    TimerId scheduleRepeating(double interval, Task task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // Runs the tasks posted before the call, then the timers due when it was made; whatever
    // they post or schedule waits for the next drain. Returns how many tasks and timer
    // ticks ran.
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
