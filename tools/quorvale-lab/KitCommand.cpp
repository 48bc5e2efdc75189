#include <cstdio>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "ui/kit/KitSheet.h"
#include "ui/kit/Paint.h"

namespace lab {
namespace {

std::pair<int, int> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("--size must be WxH, such as 1280x1600");
    const auto w = parseUInt64(text.substr(0, x), "--size width");
    const auto h = parseUInt64(text.substr(x + 1), "--size height");
    if (w < 64 || h < 64 || w > 8192 || h > 8192) throw UsageError("--size sides must be from 64 to 8192");
    return {int(w), int(h)};
}

}  // namespace

int kitCommand(const std::vector<std::string>& args) {
    Args a(args, {"size", "out"}, {});
    const auto out = a.value("out");
    if (!out) throw UsageError("--out FILE.png is required");
    const auto [w, h] = parseSize(a.value("size").value_or("1280x1600"));
    auto canvas = qv::Canvas::create(w, h);
    if (!canvas) throw std::runtime_error("no canvas of that size");
    qv::kit::useTopDownSpace(*canvas, h, 1);
    qv::kit::KitSheet::draw(*canvas, w, h);
    const qv::Bitmap sheet = std::move(*canvas).takeBitmap();
    if (!qv::writePng(sheet, *out)) throw std::runtime_error("could not write '" + *out + "'");
    nlohmann::json report;
    report["out"] = *out;
    report["width"] = w;
    report["height"] = h;
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
