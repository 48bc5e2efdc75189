#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qv {

// The one thread the stores save their files on, so that no frame waits for a disk: a save
// (read the file under its lock, merge, write atomically, flush to disk) is queued here and the
// caller returns at once.
//
// Saves run one at a time, in the order queued. A store queues its save under its own name
// (`owner`); while that save waits its turn, a newer one of the same owner takes its place, so a
// burst of changes is written once, and the save that runs always reads the store's latest state.
// The writer outlives every store that queues on it (the context owns it): it finishes every
// queued save before it goes, and each store waits for its own before it goes.
class StoreWriter {
public:
    using Save = std::function<void()>;

    // How long the game, as it quits, waits for its saves when another copy holds a lock.
    static constexpr std::chrono::milliseconds kQuitWait{20'000};

    // `quitWait`: the bound flushBeforeQuit keeps to.
    explicit StoreWriter(std::chrono::milliseconds quitWait = kQuitWait);
    ~StoreWriter();  // finishes every queued save, then joins
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues `save` for `owner`, replacing a save of the same owner that has not begun.
    void submit(const void* owner, Save save);
    // Queues a job of file work that no later one replaces (a new file each time: a share
    // card); it runs in its turn among the saves.
    void post(Save job);
    // Blocks until every save queued so far has finished.
    void flush();
    // Blocks until every save queued so far has finished, waiting for other copies' locks no
    // longer than `bound`: once it has passed, givingUp() is true until the queue is empty, so
    // saves waiting for a lock stop waiting (and fail, saying so). True when all finished in time.
    bool flushWithin(std::chrono::milliseconds bound);
    // flushWithin the writer's quit bound: what a store does as it goes.
    bool flushBeforeQuit() { return flushWithin(quitWait_); }
    // Whether a save waiting for a lock should stop waiting (see flushWithin). Any thread.
    bool givingUp() const { return givingUp_.load(); }

    struct Stats {
        std::size_t queued = 0;     // submits
        std::size_t coalesced = 0;  // submits that replaced a waiting save of their owner
        std::size_t ran = 0;        // saves finished
    };
    Stats stats() const;
    // The writer's own thread, where every save runs.
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    struct Pending {
        const void* owner;
        Save save;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Pending> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    Stats stats_;
    std::chrono::milliseconds quitWait_;
    std::atomic<bool> givingUp_{false};
    std::thread thread_;
};

}  // namespace qv
