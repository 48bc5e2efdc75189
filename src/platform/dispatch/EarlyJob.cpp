#include "platform/dispatch/EarlyJob.h"

#include <utility>

namespace qv {

EarlyJob::EarlyJob(BackgroundWorker& worker, std::function<void()> work) : state_(std::make_shared<State>()) {
    state_->work = std::move(work);
    // The job holds the state: taken over by the main thread, it still finds it when it runs.
    worker.submit([state = state_] {
        std::function<void()> work;
        {
            std::lock_guard lock(state->mutex);
            if (state->phase != State::Phase::queued) return;  // done by the main thread
            state->phase = State::Phase::running;
            work = std::move(state->work);
        }
        work();
        {
            std::lock_guard lock(state->mutex);
            state->phase = State::Phase::done;
        }
        state->changed.notify_all();
    });
}

EarlyJob::~EarlyJob() { finish(); }

void EarlyJob::finish() {
    std::unique_lock lock(state_->mutex);
    if (state_->phase == State::Phase::queued) {
        state_->phase = State::Phase::running;
        std::function<void()> work = std::move(state_->work);
        lock.unlock();
        work();
        lock.lock();
        state_->phase = State::Phase::done;
        return;
    }
    state_->changed.wait(lock, [this] { return state_->phase == State::Phase::done; });
}

}  // namespace qv
