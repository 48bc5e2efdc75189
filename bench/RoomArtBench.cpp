// links: qv_art qv_world qv_platform_canvas qv_platform_dispatch
// Room pictures are drawn once per room, the neighbours on worker threads while the player
// is in a room: one picture at the normal scale must stay well under 50 ms.

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "art/RoomArt.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "world/Dungeon.h"

namespace {

const qv::Dungeon& dungeon() {
    static const qv::Dungeon d = qv::Dungeon::generate(20261210);
    return d;
}

// One room picture at the scale of normal play (1920 x 1152 pixels), room by room.
void BM_RoomPictureScale2(benchmark::State& state) {
    const auto& rooms = dungeon().rooms;
    if (rooms.empty()) {
        state.SkipWithError("the dungeon has no rooms");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        auto picture = qv::RoomArt::floorImage(rooms[next % rooms.size()], 2.0);
        benchmark::DoNotOptimize(picture);
        ++next;
    }
}
BENCHMARK(BM_RoomPictureScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One room picture at scale 2 as the main thread draws it when it needs it now: in bands,
// one on the calling thread and the rest on a small pool. Wall-clock time is what counts.
void BM_RoomPictureScale2InBands(benchmark::State& state) {
    const auto& rooms = dungeon().rooms;
    const int bands = static_cast<int>(state.range(0));
    qv::BackgroundWorker pool(static_cast<unsigned>(state.range(1)));
    std::size_t next = 0;
    for (auto _ : state) {
        auto picture = qv::RoomArt::floorImageInBands(rooms[next % rooms.size()], 2.0, pool, bands);
        benchmark::DoNotOptimize(picture);
        ++next;
    }
}
BENCHMARK(BM_RoomPictureScale2InBands)
    ->ArgNames({"bands", "helpers"})
    ->Args({4, 3})
    ->Args({12, 3})
    ->Args({12, 5})
    ->Args({16, 7})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// All nine rooms at scale 2 drawn at once on a pool of threads (one room a task).
void BM_NineRoomsOnThreads(benchmark::State& state) {
    const auto& rooms = dungeon().rooms;
    const unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < rooms.size(); i = next++) {
                    auto picture = qv::RoomArt::floorImage(rooms[i], 2.0);
                    benchmark::DoNotOptimize(picture);
                }
            });
        }
        for (auto& th : pool) th.join();
    }
    state.counters["rooms"] = static_cast<double>(rooms.size());
}
BENCHMARK(BM_NineRoomsOnThreads)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
