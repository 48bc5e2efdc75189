#include "platform/dispatch/MainQueue.h"

#include <algorithm>

namespace qv {

MainQueue::MainQueue(Clock clock) : clock_(std::move(clock)) {}

MainQueue& MainQueue::main() {
    static MainQueue queue;
    return queue;
}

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
    int ran = 0;
    for (;;) {
        std::vector<Task> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(posted_);
        }
        if (batch.empty()) break;
        for (auto& task : batch) {
            task();
            ++ran;
        }
    }
    // A timer's task may cancel timers or schedule new ones, so look each due one up by id
    // rather than holding iterators across the call.
    const double now = clock_();
    std::vector<TimerId> due;
    for (const auto& t : timers_) {
        if (t.due <= now) due.push_back(t.id);
    }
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
