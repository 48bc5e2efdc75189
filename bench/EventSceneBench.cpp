// links: qv_scene qv_scene_hud qv_art qv_audio qv_world qv_platform_scene qv_platform_canvas qv_app
// The scene's work in the busiest second of a boss fight, and a whole frame rasterised.
//
//   bossFightBusiestSecond  an archer's autopilot run played through the scene up to the boss;
//                           every frame of the fight is timed (main queue, tick with its steps
//                           and events, node sync, effects, HUD, particles) and the second with
//                           the most steps and live effects is reported: its p99 and worst frame.
//   rasterise1280x720       one frame of that fight drawn offscreen at 1280 x 720.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ContextServices.h"
#include "app/GameContext.h"
#include "platform/scene/OffscreenTarget.h"
#include "scene/FXSystem.h"
#include "scene/RunScene.h"

namespace {

qv::RunConfig bossRun() {
    qv::RunConfig config;
    config.seed = 1;
    config.playerClass = qv::PlayerClass::archer;
    return config;
}

std::shared_ptr<qv::GameScene> sceneAtTheBoss() {
    auto scene = qv::makeAutopilotScene(bossRun(), qv::SceneOptions{}, bench::contextServices());
    scene->presentIn({1280, 720});
    for (int f = 0; f < 20000 && !scene->world.boss && !scene->hasEnded; ++f) qv::runOneFrame(*scene);
    return scene;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * double(v.size() - 1) + 0.5))];
}

void bossFightBusiestSecond(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    double p99 = 0, worst = 0, events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = sceneAtTheBoss();
        state.ResumeTiming();
        std::vector<double> frameMs;
        std::vector<std::size_t> eventsPerFrame;
        while (!scene->hasEnded && frameMs.size() < 60 * 120) {
            // A frame's load: the steps it ran and the effects alive after it.
            const std::int64_t before = scene->stepsSimulated;
            const auto start = std::chrono::steady_clock::now();
            qv::runOneFrame(*scene);
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            eventsPerFrame.push_back(static_cast<std::size_t>(scene->stepsSimulated - before) +
                                     scene->fx->items().size());
        }
        // The busiest second: the 60 frames with the most effects and steps.
        std::size_t best = 0, bestLoad = 0, load = 0;
        for (std::size_t i = 0; i < eventsPerFrame.size(); ++i) {
            load += eventsPerFrame[i];
            if (i >= 60) load -= eventsPerFrame[i - 60];
            if (i + 1 >= 60 && load > bestLoad) {
                bestLoad = load;
                best = i + 1 - 60;
            }
        }
        const auto end = std::min(frameMs.size(), best + 60);
        std::vector<double> second(frameMs.begin() + static_cast<std::ptrdiff_t>(best),
                                   frameMs.begin() + static_cast<std::ptrdiff_t>(end));
        p99 = std::max(p99, percentile(second, 0.99));
        worst = std::max(worst, second.empty() ? 0 : *std::max_element(second.begin(), second.end()));
        events = double(bestLoad) / 60;
        state.counters["fightP99Ms"] = percentile(frameMs, 0.99);
        state.counters["fightFrames"] = double(frameMs.size());
    }
    state.counters["busiestSecondP99Ms"] = p99;
    state.counters["busiestSecondWorstMs"] = worst;
    state.counters["busiestSecondMeanEffects"] = events;
}
BENCHMARK(bossFightBusiestSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void rasterise1280x720(benchmark::State& state) {
    qv::GameContext context;  // the shared objects the game draws and plays with
    auto scene = sceneAtTheBoss();
    qv::runFrames(*scene, 240);
    auto target = qv::OffscreenTarget::create(1280, 720);
    benchmark::DoNotOptimize(target->render(*scene, 1));  // textures uploaded once, as in play
    for (auto _ : state) {
        auto frame = target->render(*scene, 1);
        benchmark::DoNotOptimize(frame);
    }
    const qv::RenderStats stats = target->lastStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["effects"] = double(scene->fx->items().size());
}
BENCHMARK(rasterise1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
