#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/SampleScreen.h"
#include "platform/ui/UiHost.h"

namespace lab {

int uiCommand(const std::vector<std::string>& args) {
    Args a(args, {"width", "height", "scale", "out", "tree"}, {"pressed"});
    const auto out = a.value("out");
    if (!out) throw UsageError("--out FILE.png is required");
    const auto w = parseUInt64(a.value("width").value_or("1280"), "--width");
    const auto h = parseUInt64(a.value("height").value_or("800"), "--height");
    const auto scale = parseUInt64(a.value("scale").value_or("1"), "--scale");
    if (w < 64 || h < 64 || w > 4096 || h > 4096 || scale < 1 || scale > 3) {
        throw UsageError("--width and --height 64 ... 4096, --scale 1 ... 3");
    }
    const bool pressed = a.flag("pressed");
    qv::ManualClock clock;
    qv::view::UiHost host({.windowPoints = {double(w), double(h)},
                           .scale = double(scale),
                           .clock = clock.clock(),
                           .treeDumpPath = a.value("tree")});
    host.setBackground([] { return qv::view::sampleBackdrop(0); });
    host.setScreen("title", [pressed] { return qv::view::sampleMenuScreen(pressed); }, false);
    const auto start = std::chrono::steady_clock::now();
    host.update();
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto again = std::chrono::steady_clock::now();
    host.update();
    const double restMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - again).count();
    if (!qv::writePng(host.composite(), *out)) throw std::runtime_error("could not write '" + *out + "'");
    nlohmann::json report;
    report["out"] = *out;
    report["elements"] = host.elements().size();
    report["firstUpdateMs"] = firstMs;
    report["atRestUpdateMs"] = restMs;
    report["redraws"] = host.redrawCount();
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
