// links: qv_art
// Drawing every named texture as a first request does (the maker steps without the cache, so
// each iteration starts from an empty cache): all of them together, and each one on its own so
// the slowest shows. A first request is drawn on the main thread inside a frame.

#include <benchmark/benchmark.h>

#include "art/Sprites.h"

namespace {

void allTextures(benchmark::State& state) {
    const auto entries = qv::Sprites::catalogue();
    for (auto _ : state) {
        for (const auto& e : entries) benchmark::DoNotOptimize(qv::Sprites::render(e.width, e.height, e.draw));
    }
    state.counters["textures"] = double(entries.size());
}
BENCHMARK(allTextures)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (const auto& e : qv::Sprites::catalogue()) {
        benchmark::RegisterBenchmark(("texture/" + e.key).c_str(), [e](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(qv::Sprites::render(e.width, e.height, e.draw));
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
