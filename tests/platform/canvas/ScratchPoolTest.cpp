#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "platform/canvas/PixelMemory.h"

namespace qv {
namespace {

TEST(ScratchPool, AGivenBackBlockServesTheNextLeaseThatFitsIt) {
    ScratchPool pool(1 << 20);
    std::uint8_t* first = nullptr;
    {
        const ScratchPool::Lease lease = pool.lease(4000);
        ASSERT_NE(lease.data(), nullptr);
        first = lease.data();
        std::memset(first, 7, 4000);
    }
    EXPECT_EQ(pool.keptCount(), 1u);
    EXPECT_EQ(pool.keptBytes(), 4000u);
    {
        // Smaller fits; what it holds is left over from the last use.
        const ScratchPool::Lease again = pool.lease(1000);
        EXPECT_EQ(again.data(), first);
        EXPECT_EQ(again.data()[999], 7);
        EXPECT_EQ(pool.keptCount(), 0u);
    }
    {
        const ScratchPool::Lease bigger = pool.lease(8000);
        ASSERT_NE(bigger.data(), nullptr);
        EXPECT_NE(bigger.data(), first);
        // The smaller block stays kept while the bigger one is out.
        EXPECT_EQ(pool.keptCount(), 1u);
    }
    EXPECT_EQ(pool.keptBytes(), 12000u);
    // The smallest block that fits is the one taken.
    const ScratchPool::Lease fit = pool.lease(3000);
    EXPECT_EQ(fit.data(), first);
}

TEST(ScratchPool, LeasesHeldAtOnceAreDistinctAndAMovedLeaseGivesItsBlockBackOnce) {
    ScratchPool pool(1 << 20);
    ScratchPool::Lease a = pool.lease(100);
    ScratchPool::Lease b = pool.lease(100);
    ASSERT_NE(a.data(), nullptr);
    ASSERT_NE(b.data(), nullptr);
    EXPECT_NE(a.data(), b.data());
    ScratchPool::Lease moved = std::move(a);
    EXPECT_EQ(a.data(), nullptr);  // NOLINT(bugprone-use-after-move): a moved lease holds nothing
    a = ScratchPool::Lease();
    EXPECT_EQ(pool.keptCount(), 0u);
    moved = std::move(b);  // the block `moved` held goes back
    EXPECT_EQ(pool.keptCount(), 1u);
    moved = ScratchPool::Lease();
    EXPECT_EQ(pool.keptCount(), 2u);
    EXPECT_EQ(pool.keptBytes(), 200u);
}

TEST(ScratchPool, KeepsNoMoreThanItsBoundTheSmallestAndThenTheLeastRecentlyGivenBackGoingFirst) {
    ScratchPool pool(3000);
    std::vector<ScratchPool::Lease> out;
    std::vector<std::uint8_t*> blocks;
    for (int i = 0; i < 4; ++i) {
        out.push_back(pool.lease(1000));
        blocks.push_back(out.back().data());
    }
    out.clear();  // given back in order 0, 1, 2, 3
    EXPECT_EQ(pool.keptCount(), 3u);
    EXPECT_EQ(pool.keptBytes(), 3000u);
    std::vector<std::uint8_t*> kept;
    for (int i = 0; i < 3; ++i) {
        out.push_back(pool.lease(1000));
        kept.push_back(out.back().data());
    }
    EXPECT_EQ(std::count(kept.begin(), kept.end(), blocks[0]), 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(std::count(kept.begin(), kept.end(), blocks[i]), 1) << i;
    out.clear();

    // A block larger than the bound is never kept, and drops nothing kept.
    { const ScratchPool::Lease giant = pool.lease(5000); }
    EXPECT_EQ(pool.keptCount(), 3u);
    EXPECT_EQ(pool.keptBytes(), 3000u);

    // A big block serves any smaller lease: the small ones go first, even when given back later.
    ScratchPool sizes(3000);
    std::uint8_t* big = nullptr;
    {
        ScratchPool::Lease large = sizes.lease(2000);
        ScratchPool::Lease small = sizes.lease(1500);
        big = large.data();
        large = ScratchPool::Lease();
    }
    EXPECT_EQ(sizes.keptCount(), 1u);
    EXPECT_EQ(sizes.keptBytes(), 2000u);
    EXPECT_EQ(sizes.lease(100).data(), big);
}

TEST(ScratchPool, ManyThreadsDrawingAtOnceLeaveNoMoreThanTheBound) {
    constexpr int kThreads = 8;
    constexpr std::size_t kBlock = 64 * 1024;
    ScratchPool pool(2 * kBlock);
    std::latch together(kThreads);
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const ScratchPool::Lease lease = pool.lease(kBlock);
                if (!lease.data()) {
                    ++wrong[t];
                    continue;
                }
                if (round == 0) together.arrive_and_wait();  // every thread holds one at once
                std::memset(lease.data(), t + 1, kBlock);
                std::this_thread::yield();
                for (std::size_t i = 0; i < kBlock; i += 4096) wrong[t] += lease.data()[i] != t + 1;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << t;
    EXPECT_EQ(pool.keptCount(), 2u);
    EXPECT_EQ(pool.keptBytes(), 2 * kBlock);
}

}  // namespace
}  // namespace qv
