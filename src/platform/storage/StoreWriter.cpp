/*
 * Runs queued jobs one at a time on a background thread. Callers add to pending_ under mutex_ and
 * signal wake_; run() takes the front job, sets busy_, runs it unlocked and then signals idle_ for
 * the flush calls. A running job has already left the deque, so the queue counts as drained only
 * when pending_ is empty and busy_ is false.
 */
#include "platform/storage/StoreWriter.h"

#include <algorithm>
#include <csignal>

#include <pthread.h>

namespace qv {

// thread_ is declared last, so the mutex, queue and flags run() uses are built before it starts.
StoreWriter::StoreWriter(std::chrono::milliseconds quitWait) : quitWait_(quitWait), thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::submit(const void* owner, Save save) {
    {
        std::lock_guard lock(mutex_);
        ++stats_.queued;
        // Jobs from post() have a null owner, and the p.owner test keeps them from being replaced.
        auto waiting = std::find_if(pending_.begin(), pending_.end(), [owner](const Pending& p) { return p.owner && p.owner == owner; });
        if (waiting != pending_.end()) {
            // The newer save keeps the old one's place: with A, B waiting, another A still leaves
            // two jobs, A first.
            waiting->save = std::move(save);
            ++stats_.coalesced;
            return;
        }
        pending_.push_back({owner, std::move(save)});
    }
    wake_.notify_one();
}

void StoreWriter::post(Save job) {
    {
        std::lock_guard lock(mutex_);
        ++stats_.queued;
        pending_.push_back({nullptr, std::move(job)});
    }
    wake_.notify_one();
}

void StoreWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

bool StoreWriter::flushWithin(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    const auto done = [this] { return pending_.empty() && !busy_; };
    if (idle_.wait_for(lock, bound, done)) return true;
    givingUp_ = true;
    // Still waits without a bound, so false means late, not unfinished.
    idle_.wait(lock, done);
    givingUp_ = false;
    return false;
}

StoreWriter::Stats StoreWriter::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void StoreWriter::run() {
    // The signals that ask the game to quit go to the main thread, which finishes what it is
    // doing and tears down in order (this thread's saves included), never to a save midway.
    sigset_t quit;
    sigemptyset(&quit);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quit, signal);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);

    for (;;) {
        Pending next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;  // stopping, and nothing left to save
            next = std::move(pending_.front());
            pending_.pop_front();
            busy_ = true;
        }
        // Runs without mutex_, so callers can queue meanwhile. A job must not flush: busy_ stays
        // true until it returns.
        next.save();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            ++stats_.ran;
        }
        idle_.notify_all();
    }
}

}  // namespace qv
