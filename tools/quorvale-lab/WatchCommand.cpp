#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/window/WindowHost.h"
#include "app/GameContext.h"
#include "scene/RunScene.h"

namespace lab {

// The autopilot plays a run in a window until the window is closed (or --frames frames have
// been shown); then the frame times are printed.
int watchCommand(const std::vector<std::string>& args) {
    Args a(args);
    const qv::RunConfig config = sceneRunConfig(a);
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.timeScale = a.real("--time-scale", 0.01, 64).value_or(1);
    const std::optional<std::int64_t> frameLimit = a.integer("--frames", 1, 100'000'000);
    qv::WindowOptions windowOptions;
    windowOptions.preferOpenGL = !a.flag("--software");
    a.finish();

    qv::GameContext context;
    std::string error;
    auto host = qv::WindowHost::create(windowOptions, &error);
    if (!host) {
        std::fprintf(stderr, "quorvale-lab watch: %s\n", error.c_str());
        return 1;
    }
    auto scene = qv::makeAutopilotScene(config, options);
    host->present(*scene);
    std::int64_t frames = 0;
    host->run(*scene, &qv::MainQueue::main(), [&] { return !frameLimit || frames++ < *frameLimit; });

    std::vector<double> periods, work;
    const auto& timings = host->frameTimings();
    // The first frames upload every texture: they tell nothing of the steady rate.
    for (std::size_t i = std::min<std::size_t>(timings.size(), 10); i < timings.size(); ++i) {
        periods.push_back(timings[i].period);
        work.push_back(timings[i].work);
    }
    nlohmann::ordered_json report;
    report["renderer"] = host->rendererName();
    report["vsync"] = host->hasVsync();
    report["frames"] = timings.size();
    report["steps"] = scene->stepsSimulated;
    report["framePeriodMs"] = millisecondFigures(periods);
    report["frameWorkMs"] = millisecondFigures(work);
    report["drawCalls"] = host->lastRenderStats().drawCalls;
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
