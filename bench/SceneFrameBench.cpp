// links: qv_scene qv_art qv_world qv_platform_scene qv_app
// One frame of a busy run's scene (BusyScene.h): 500 sprites and 3,000 live particles.
//
//   sceneWork       tick (one world step), moving the sprites as a node sync would, the
//                   particles, flattening and sorting: everything but the renderer.
//   sceneSubmit     the same plus the renderer's batching and SDL submission into a 1 x 1
//                   software target, so nearly nothing is rasterised.
//   offscreenFrame  the same, rasterised whole at 1280 x 720 by the software renderer.

#include <benchmark/benchmark.h>

#include "app/GameContext.h"
#include "BusyScene.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/OffscreenTarget.h"

namespace {

using bench::BusyScene;

void sceneWork(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    BusyScene busy;
    qv::DrawList list;
    for (auto _ : state) {
        busy.step();
        list.build(*busy.scene);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["particles"] = double(busy.particles());
    state.counters["quads"] = double(list.items().size());
}
BENCHMARK(sceneWork)->Unit(benchmark::kMicrosecond);

void frameInto(benchmark::State& state, int width, int height, double scale) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    BusyScene busy;
    auto target = qv::OffscreenTarget::create(width, height);
    for (auto _ : state) {
        busy.step();
        benchmark::DoNotOptimize(target->render(*busy.scene, scale).data());
    }
    state.counters["particles"] = double(busy.particles());
    state.counters["drawCalls"] = target->lastStats().drawCalls;
    state.counters["quads"] = target->lastStats().quads;
}

void sceneSubmit(benchmark::State& state) { frameInto(state, 1, 1, 1.0 / 1280); }
BENCHMARK(sceneSubmit)->Unit(benchmark::kMicrosecond);

void offscreenFrame(benchmark::State& state) { frameInto(state, 1280, 720, 1); }
BENCHMARK(offscreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
