// links: qv_platform_window qv_scene qv_art qv_world qv_platform_scene qv_platform_dispatch
// The busy scene (BusyScene.h) shown in a real window through the window host, as the game's
// frame loop runs it: one scene update, drawing and present per frame, paced at 60 Hz. Needs a
// display: run under `xvfb-run -a` for Mesa's software OpenGL. The counters give the median and
// worst frame period and the work of a frame (without the wait), in milliseconds.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "BusyScene.h"
#include "platform/window/WindowHost.h"

namespace {

void windowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        for (auto _ : state) {
        }
        return;
    }
    std::string error;
    auto host = qv::WindowHost::create({}, &error);
    if (!host) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    bench::BusyScene busy;
    host->present(*busy.scene);
    for (auto _ : state) {
        busy.animate();
        host->runFrame(*busy.scene, nullptr);
    }
    std::vector<double> period, work;
    const auto& timings = host->frameTimings();
    for (std::size_t i = std::min<std::size_t>(10, timings.size()); i < timings.size(); ++i) {
        period.push_back(timings[i].period * 1000);
        work.push_back(timings[i].work * 1000);
    }
    std::sort(period.begin(), period.end());
    std::sort(work.begin(), work.end());
    if (!period.empty()) {
        state.counters["periodMedianMs"] = period[period.size() / 2];
        state.counters["periodWorstMs"] = period.back();
        state.counters["workMedianMs"] = work[work.size() / 2];
        state.counters["workWorstMs"] = work.back();
    }
    state.counters["drawCalls"] = host->lastRenderStats().drawCalls;
    state.SetLabel(host->rendererName());
}
BENCHMARK(windowFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
