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
#include "scene/RunScene.h"

namespace lab {

namespace {

nlohmann::ordered_json millisecondFigures(std::vector<double> seconds) {
    nlohmann::ordered_json out;
    if (seconds.empty()) return out;
    std::sort(seconds.begin(), seconds.end());
    auto ms = [](double s) { return std::round(s * 1e5) / 100; };
    out["median"] = ms(seconds[seconds.size() / 2]);
    out["p95"] = ms(seconds[seconds.size() * 95 / 100]);
    out["worst"] = ms(seconds.back());
    return out;
}

}  // namespace

// The autopilot plays a run in a window until the window is closed (or --frames frames have
// been shown); then the frame times are printed.
int watchCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily", "class", "time-scale", "frames"}, {"software"});
    const qv::RunConfig config = sceneRunConfig(a);
    qv::SceneOptions options = normalRunOptions(config.playerClass);
    options.timeScale = a.number("time-scale").value_or(1);
    if (!(options.timeScale > 0 && options.timeScale <= 64)) throw UsageError("--time-scale must be above 0 and at most 64");
    const std::optional<std::uint64_t> frameLimit = a.uint64("frames");

    qv::WindowOptions windowOptions;
    windowOptions.preferOpenGL = !a.flag("software");
    std::string error;
    auto host = qv::WindowHost::create(windowOptions, &error);
    if (!host) {
        std::fprintf(stderr, "quorvale-lab watch: %s\n", error.c_str());
        return 1;
    }
    auto scene = qv::makeAutopilotScene(config, options);
    host->present(*scene);
    std::uint64_t frames = 0;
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
