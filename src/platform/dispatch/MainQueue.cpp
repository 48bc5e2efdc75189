#include "platform/dispatch/MainQueue.h"

#include <algorithm>

#include "platform/dispatch/LiveInstance.h"

namespace qv {

MainQueue::MainQueue(Clock clock) : clock_(std::move(clock)) {}

MainQueue& MainQueue::main() { return LiveInstance<MainQueue>::get("MainQueue::main()"); }

void MainQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
}

MainQueue::TimerId MainQueue::scheduleRepeating(double interval, Task task) {
    const TimerId id = nextTimer_++;
    timers_.push_back({id, interval, clock_() + interval, std::move(task)});
    return id;
}

void MainQueue::cancel(TimerId id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool MainQueue::isScheduled(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

int MainQueue::drain() {
    // Only what is queued and due now: a task that posts itself, or a timer scheduled while
    // draining, waits for the next drain instead of holding up the frame.
    const double now = clock_();
    std::vector<TimerId> due;
    for (const auto& t : timers_) {
        if (t.due <= now) due.push_back(t.id);
    }
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(posted_);
    }
    int ran = 0;
    for (auto& task : batch) {
        task();
        ++ran;
    }
    // A task may cancel timers or schedule new ones, so look each due one up by id rather
    // than holding iterators across the call.
    for (TimerId id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;
        it->due = std::max(it->due + it->interval, now);
        Task task = it->task;
        task();
        ++ran;
    }
    return ran;
}

}  // namespace qv
