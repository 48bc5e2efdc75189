/*
 * Draws the interface kit's sheet onto a canvas of the requested size, writes it as a PNG and
 * prints its path and size. The command line is checked first, then the fonts, and only then is
 * the canvas made.
 */
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Args.h"
#include "Commands.h"
#include "app/GameContext.h"
#include "SceneRun.h"
#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "ui/kit/KitSheet.h"
#include "ui/kit/ScreenPainting.h"

namespace lab {
int kitCommand(const std::vector<std::string>& args) {
    Args a(args);
    const auto out = a.text("--out");
    const auto sizeText = a.text("--size");
    a.finish();
    if (!out) throw UsageError("--out FILE.png is required");
    const qv::Size size = sizeText ? parseSize(*sizeText) : qv::Size{1280, 1600};
    // The cast drops any fraction, and the same whole numbers serve the canvas, the drawing and
    // the report.
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    requireFonts();
    qv::GameContext context;
    auto canvas = qv::Canvas::create(w, h);
    if (!canvas) throw std::runtime_error("no canvas of that size");
    // Has to come before draw(), which is given the same height.
    qv::kit::useTopDownSpace(*canvas, h, 1);
    qv::kit::KitSheet::draw(*canvas, w, h);
    // Taking the bitmap moves it out of the canvas, which must not be drawn on afterwards.
    const qv::Bitmap sheet = std::move(*canvas).takeBitmap();
    writeFile(*out, pngBytes(sheet, *out));
    nlohmann::json report;
    report["out"] = *out;
    report["width"] = w;
    report["height"] = h;
    std::puts(report.dump().c_str());
    return 0;
}

}  // namespace lab
