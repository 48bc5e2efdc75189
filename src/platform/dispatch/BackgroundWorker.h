#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

// A small pool of threads for work that must not hold up a frame (the sound bank, room
// pictures). Jobs run in the order submitted, on whichever thread is free; results go back
// to the main thread through MainQueue::post.
class BackgroundWorker {
public:
    explicit BackgroundWorker(unsigned threads = 1);
    ~BackgroundWorker();  // finishes the queued jobs, then joins

    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // The pool of the live context (see DispatchContext); a fatal error when none is.
    static BackgroundWorker& shared();

    void submit(std::function<void()> job);
    // Blocks until every job submitted so far has finished (for tests and tools).
    void waitIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace qv
