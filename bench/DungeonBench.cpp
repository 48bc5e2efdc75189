// links: qv_world
#include <benchmark/benchmark.h>

#include "world/Dungeon.h"

namespace {

// A new run generates its dungeon once; this is the pause between "START RUN" and the first room.
void BM_GenerateDungeon(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        qv::Dungeon d = qv::Dungeon::generate(seed++);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_GenerateDungeon)->Unit(benchmark::kMicrosecond);

// The smoke run records the fingerprint: the compact JSON written and hashed.
void BM_WriteAndFingerprint(benchmark::State& state) {
    const qv::Dungeon d = qv::Dungeon::generate(12315806129005683291ULL);
    for (auto _ : state) {
        auto fingerprint = d.fingerprint();
        benchmark::DoNotOptimize(fingerprint);
    }
}
BENCHMARK(BM_WriteAndFingerprint)->Unit(benchmark::kMicrosecond);

void BM_ReadDungeon(benchmark::State& state) {
    const std::string text = qv::toJson(qv::Dungeon::generate(12315806129005683291ULL)).value();
    for (auto _ : state) {
        auto d = qv::dungeonFromJson(text);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ReadDungeon)->Unit(benchmark::kMicrosecond);

}  // namespace
