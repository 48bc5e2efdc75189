#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "SceneRun.h"
#include "platform/scene/OffscreenTarget.h"
#include "scene/RunScene.h"

namespace lab {

namespace {

qv::Size parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("--size must be WxH, not '" + text + "'");
    const double w = parseNumber(text.substr(0, x), "--size width");
    const double h = parseNumber(text.substr(x + 1), "--size height");
    if (!(w >= 1 && h >= 1 && w <= 8192 && h <= 8192)) throw UsageError("--size sides must be from 1 to 8192");
    return {w, h};
}

}  // namespace

// A frame of a run as the scene draws it, with no window: the run's world and scene built as a
// run session builds them, the autopilot playing, ticked with 1/60 s frames until --step world
// steps have run, drawn offscreen into a PNG. The same arguments give the same bytes.
int frameCommand(const std::vector<std::string>& args) {
    Args a(args, {"seed", "daily", "class", "step", "size", "scale", "out"}, {});
    const qv::RunConfig config = sceneRunConfig(a);
    const std::optional<std::string> out = a.value("out");
    if (!out) throw UsageError("--out FILE.png is required");
    const std::int64_t steps = static_cast<std::int64_t>(a.uint64("step").value_or(0));
    if (steps > 1'000'000) throw UsageError("--step must be at most 1000000");
    const qv::Size size = a.value("size") ? parseSize(*a.value("size")) : qv::Size{1280, 720};
    const double scale = a.number("scale").value_or(1);
    if (!(scale > 0 && scale <= 4)) throw UsageError("--scale must be above 0 and at most 4");

    auto target = qv::OffscreenTarget::create(static_cast<int>(std::ceil(size.width * scale)),
                                              static_cast<int>(std::ceil(size.height * scale)));
    if (!target) throw std::runtime_error("cannot make an offscreen target of that size");
    auto scene = qv::makeAutopilotScene(config, normalRunOptions(config.playerClass));
    scene->presentIn(size);
    const std::int64_t frames = qv::runFramesUntilStep(*scene, steps, steps * 4 + 600);
    const qv::Bitmap frame = target->render(*scene, scale);
    if (!qv::writePng(frame, *out)) throw std::runtime_error("cannot write " + *out);

    const qv::RenderStats stats = target->lastStats();
    nlohmann::ordered_json report;
    report["out"] = *out;
    report["width"] = frame.width();
    report["height"] = frame.height();
    report["steps"] = scene->stepsSimulated;
    report["frames"] = frames;
    report["room"] = scene->world.roomIndex;
    report["drawCalls"] = stats.drawCalls;
    report["quads"] = stats.quads;
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
