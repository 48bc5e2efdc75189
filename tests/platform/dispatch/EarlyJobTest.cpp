#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/EarlyJob.h"

namespace qv {
namespace {

TEST(EarlyJob, AFreeWorkerDoesTheWorkAndFinishWaitsForIt) {
    BackgroundWorker worker(1);
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    std::thread::id ranOn;
    int runs = 0;
    EarlyJob job(worker, [&] {
        ranOn = std::this_thread::get_id();
        started.set_value();
        go.wait();
        ++runs;
    });
    started.get_future().wait();  // begun on the worker: finish must wait, not do it again
    std::thread releaser([&] { release.set_value(); });
    job.finish();
    releaser.join();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    job.finish();  // done already
    EXPECT_EQ(runs, 1);
}

TEST(EarlyJob, WorkTheBusyWorkerHasNotBegunIsDoneByTheCallerOnce) {
    BackgroundWorker worker(1);
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    worker.submit([go] { go.wait(); });  // a job queued before it, still running
    std::thread::id ranOn;
    std::atomic<int> runs = 0;
    {
        EarlyJob job(worker, [&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
        job.finish();
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
    release.set_value();
    worker.waitIdle();  // the worker reaches the job it was given, and leaves it
    EXPECT_EQ(runs, 1);
}

TEST(EarlyJob, GoingAwayUnfinishedFinishesTheWork) {
    BackgroundWorker worker(1);
    std::atomic<int> runs = 0;
    { EarlyJob job(worker, [&] { ++runs; }); }
    EXPECT_EQ(runs, 1);
    worker.waitIdle();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace qv
