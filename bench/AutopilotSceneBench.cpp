// links: qv_scene qv_art qv_world qv_platform_scene qv_platform_dispatch qv_app
// An autopilot run played through the game scene offscreen, frame by frame (the main queue's
// tasks, the tick with its world steps, node sync and room changes, the particles, and the
// software renderer at 1280 x 720): the worst frame is what a player would see stutter.
//
//   worstFrame/N   N frames of a run from its start (rooms drawn at once at set-up and on
//                  entering a room whose background picture is not back yet).
//   setUp          the scene's set-up alone: the start room drawn at once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "ContextServices.h"
#include "app/GameContext.h"
#include "platform/scene/OffscreenTarget.h"
#include "scene/RunScene.h"

namespace {

qv::RunConfig runConfig() {
    qv::RunConfig config;
    config.seed = 20261210;
    config.playerClass = qv::PlayerClass::archer;
    return config;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void worstFrame(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    const std::int64_t frames = state.range(0);
    auto target = qv::OffscreenTarget::create(1280, 720);
    double worst = 0, total = 0, setUpTime = 0;
    std::int64_t rooms = 0, count = 0;
    for (auto _ : state) {
        auto scene = qv::makeAutopilotScene(runConfig(), qv::SceneOptions{}, bench::contextServices());
        auto start = std::chrono::steady_clock::now();
        scene->presentIn({1280, 720});
        setUpTime = std::max(setUpTime, msSince(start));
        std::int64_t lastRoom = scene->world.roomIndex;
        for (std::int64_t f = 0; f < frames && !scene->hasEnded; ++f) {
            start = std::chrono::steady_clock::now();
            qv::runOneFrame(*scene);
            auto frame = target->render(*scene, 1);
            benchmark::DoNotOptimize(frame);
            const double ms = msSince(start);
            worst = std::max(worst, ms);
            total += ms;
            ++count;
            if (scene->world.roomIndex != lastRoom) ++rooms;
            lastRoom = scene->world.roomIndex;
        }
    }
    state.counters["worstFrameMs"] = worst;
    state.counters["meanFrameMs"] = count ? total / double(count) : 0;
    state.counters["setUpMs"] = setUpTime;
    state.counters["roomChanges"] = double(rooms) / double(state.iterations());
}
BENCHMARK(worstFrame)->Arg(3600)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void setUp(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    for (auto _ : state) {
        auto scene = qv::makeAutopilotScene(runConfig(), qv::SceneOptions{}, bench::contextServices());
        scene->presentIn({1280, 720});
        benchmark::DoNotOptimize(scene->roomSprite->texture);
    }
}
BENCHMARK(setUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
