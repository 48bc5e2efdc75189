/*
 * Drives the main queue, its repeating timers and the background worker that posts back to it.
 * Nothing posted to a queue runs until the test calls drain, which returns how many tasks and
 * timer ticks it ran. Timer tests use a clock moved by hand, so no test waits for real time. Where
 * the worker is involved, waitIdle comes before drain, so that every post has been made by then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/DispatchContext.h"
#include "platform/dispatch/MainQueue.h"

namespace qv {
namespace {

TEST(MainQueue, RunsPostedTasksInOrderAndLeavesOnesPostedWhileDrainingForNextTime) {
    MainQueue q;
    std::vector<int> order;
    q.post([&] {
        order.push_back(1);
        q.post([&] { order.push_back(3); });
    });
    q.post([&] { order.push_back(2); });
    // Counts the two tasks queued before the drain began, not the one the first task added.
    EXPECT_EQ(q.drain(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(q.drain(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.drain(), 0);
}

TEST(MainQueue, TaskThatPostsItselfRunsOncePerDrain) {
    MainQueue q;
    int runs = 0;
    // Gives up after a while so that a queue draining forever fails rather than hangs.
    std::function<void()> again = [&] {
        if (++runs < 1000) q.post(again);
    };
    q.post(again);
    EXPECT_EQ(q.drain(), 1);
    EXPECT_EQ(q.drain(), 1);
    EXPECT_EQ(runs, 2);
}

TEST(MainQueue, TimerScheduledWhileDrainingWaitsForTheNextDrain) {
    ManualClock clock;
    MainQueue q(clock.clock());
    int ticks = 0;
    // An interval of 0 is due at once, so only the rule about timers made during a drain keeps
    // ticks at 0 here.
    q.post([&] { q.scheduleRepeating(0, [&] { ++ticks; }); });
    EXPECT_EQ(q.drain(), 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(q.drain(), 1);
    EXPECT_EQ(ticks, 1);
}

TEST(DispatchContext, OwnsTheMainQueueAndTheWorkerWhileItLives) {
    {
        DispatchContext context({.workerThreads = 2});
        EXPECT_EQ(&MainQueue::main(), &context.mainQueue());
        EXPECT_EQ(&BackgroundWorker::shared(), &context.worker());
        std::atomic<int> done{0};
        BackgroundWorker::shared().submit([&] {
            ++done;
            MainQueue::main().post([&] { ++done; });
        });
        // The job's own post must be queued before the drain below, or done could still be 1.
        BackgroundWorker::shared().waitIdle();
        MainQueue::main().drain();
        EXPECT_EQ(done.load(), 2);
    }
    // The context is gone at the end of the block above, so either accessor must now end the
    // process with its message. The pattern is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(MainQueue::main(), "MainQueue::main\\(\\): no live context");
    EXPECT_DEATH(BackgroundWorker::shared(), "BackgroundWorker::shared\\(\\): no live context");
}

TEST(MainQueue, RepeatingTimerFiresOncePerIntervalUntilCancelled) {
    ManualClock clock;
    MainQueue q(clock.clock());
    int ticks = 0;
    auto id = q.scheduleRepeating(0.5, [&] { ++ticks; });
    q.drain();
    EXPECT_EQ(ticks, 0);
    clock.advance(0.5);
    q.drain();
    EXPECT_EQ(ticks, 1);
    clock.advance(0.25);
    q.drain();
    EXPECT_EQ(ticks, 1);
    clock.advance(0.25);
    q.drain();
    // Two steps of 0.25 make up one interval of 0.5; the drain between them came too early to
    // tick.
    EXPECT_EQ(ticks, 2);
    // Far behind: one tick per drain, no burst.
    clock.advance(10);
    // Ten seconds is twenty intervals, yet only one tick is made up.
    q.drain();
    EXPECT_EQ(ticks, 3);
    q.cancel(id);
    EXPECT_FALSE(q.isScheduled(id));
    clock.advance(10);
    q.drain();
    EXPECT_EQ(ticks, 3);
}

TEST(MainQueue, TimerMayCancelItself) {
    ManualClock clock;
    MainQueue q(clock.clock());
    int ticks = 0;
    // Declared ahead of the timer because the callback captures it by reference and needs the
    // value scheduleRepeating returns. It is assigned before the first drain, so the callback sees
    // the real id.
    MainQueue::TimerId id = 0;
    id = q.scheduleRepeating(1, [&] {
        if (++ticks == 2) q.cancel(id);
    });
    for (int i = 0; i < 5; ++i) {
        clock.advance(1);
        q.drain();
    }
    EXPECT_EQ(ticks, 2);
}

TEST(BackgroundWorker, HandsResultsBackThroughTheMainQueue) {
    MainQueue q;
    std::atomic<int> sum{0};
    int delivered = 0;
    {
        BackgroundWorker worker(4);
        for (int i = 1; i <= 100; ++i) {
            worker.submit([&, i] {
                // The sum is atomic because four threads add to it. The delivered count can be a
                // plain int, since it changes only inside drain, on the test's thread.
                sum += i;
                q.post([&] { ++delivered; });
            });
        }
        worker.waitIdle();
    }
    // 1 + 2 + ... + 100 is 5050, so each job ran exactly once with its own i.
    EXPECT_EQ(sum.load(), 5050);
    q.drain();
    EXPECT_EQ(delivered, 100);
}

}  // namespace
}  // namespace qv
