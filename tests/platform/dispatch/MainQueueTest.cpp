#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/MainQueue.h"

namespace qv {
namespace {

TEST(MainQueue, RunsPostedTasksInOrderIncludingOnesPostedWhileDraining) {
    MainQueue q;
    std::vector<int> order;
    q.post([&] {
        order.push_back(1);
        q.post([&] { order.push_back(3); });
    });
    q.post([&] { order.push_back(2); });
    EXPECT_EQ(q.drain(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.drain(), 0);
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
    EXPECT_EQ(ticks, 2);
    // Far behind: one tick per drain, no burst.
    clock.advance(10);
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
                sum += i;
                q.post([&] { ++delivered; });
            });
        }
        worker.waitIdle();
    }
    EXPECT_EQ(sum.load(), 5050);
    q.drain();
    EXPECT_EQ(delivered, 100);
}

}  // namespace
}  // namespace qv
