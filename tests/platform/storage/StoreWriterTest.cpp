#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "platform/storage/StoreWriter.h"
#include "platform/storage/WriterGate.h"

namespace qv {
namespace {

using testing::WriterGate;

TEST(StoreWriter, ASaveRunsOnTheWritersThreadAndTheCallerDoesNotWaitForIt) {
    StoreWriter writer;
    std::thread::id ranOn;
    {
        WriterGate gate(writer);
        writer.submit(&ranOn, [&ranOn] { ranOn = std::this_thread::get_id(); });
        EXPECT_EQ(writer.stats().ran, 0u) << "submit returned while the writer was held";
    }
    writer.flush();
    EXPECT_EQ(ranOn, writer.threadId());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(writer.stats().ran, 2u);
}

// Saves run in the order queued; a newer save of an owner whose save still waits takes its
// place (and its turn), so a burst is one save of the latest state.
TEST(StoreWriter, ANewerSaveOfAnOwnerReplacesItsWaitingOne) {
    StoreWriter writer;
    std::vector<std::string> saved;
    const int a = 0, b = 0;
    {
        WriterGate gate(writer);
        for (const char* save : {"a1", "b1", "a2", "a3"}) {
            const void* owner = save[0] == 'a' ? &a : &b;
            writer.submit(owner, [&saved, save] { saved.emplace_back(save); });
        }
    }
    writer.flush();
    EXPECT_EQ(saved, (std::vector<std::string>{"a3", "b1"}));
    const StoreWriter::Stats stats = writer.stats();
    EXPECT_EQ(stats.queued, 5u);
    EXPECT_EQ(stats.coalesced, 2u);
    EXPECT_EQ(stats.ran, 3u);

    // Once an owner's save has begun, its next one runs after it.
    writer.submit(&a, [&saved] { saved.emplace_back("a4"); });
    writer.flush();
    writer.submit(&a, [&saved] { saved.emplace_back("a5"); });
    writer.flush();
    EXPECT_EQ(saved, (std::vector<std::string>{"a3", "b1", "a4", "a5"}));
}

// A posted job (a new file each time) is never replaced by a later one, and takes no save's
// place; the saves around it still coalesce.
TEST(StoreWriter, PostedJobsAllRunInTheirTurn) {
    StoreWriter writer;
    std::vector<std::string> ran;
    const int a = 0;
    {
        WriterGate gate(writer);
        writer.submit(&a, [&ran] { ran.emplace_back("a1"); });
        writer.post([&ran] { ran.emplace_back("card1"); });
        writer.post([&ran] { ran.emplace_back("card2"); });
        writer.submit(nullptr, [&ran] { ran.emplace_back("none"); });
        writer.submit(&a, [&ran] { ran.emplace_back("a2"); });
    }
    writer.flush();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "card1", "card2", "none"}));
}

TEST(StoreWriter, FinishesEverySaveQueuedBeforeItGoes) {
    std::atomic<int> ran = 0;
    std::vector<int> owners(50);
    {
        std::optional<StoreWriter> writer(std::in_place);
        std::optional<WriterGate> gate(std::in_place, *writer);
        for (int& owner : owners) writer->submit(&owner, [&ran] { ++ran; });
        gate.reset();
        writer.reset();
    }
    EXPECT_EQ(ran, 50);
}

// A request to quit (SIGTERM, or a hang-up handled as one) goes to the main thread, which ends
// the game in order, saves included; it never lands on a save midway.
TEST(StoreWriter, TheQuitSignalsNeverReachTheWritersThread) {
    StoreWriter writer;
    sigset_t blocked;
    sigemptyset(&blocked);
    writer.submit(&blocked, [&blocked] { pthread_sigmask(SIG_BLOCK, nullptr, &blocked); });
    writer.flush();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) EXPECT_EQ(sigismember(&blocked, signal), 1) << signal;
}

}  // namespace
}  // namespace qv
