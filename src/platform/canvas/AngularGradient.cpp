/*
 * Paints a conic gradient by computing its pixels directly: the gradient is sampled into a colour
 * table, each pixel's angle about the centre picks an entry, and drawBitmap lays the finished
 * picture over the bounds.
 */
#include "platform/canvas/AngularGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/canvas/PixelColor.h"

namespace qv {

void drawAngularGradient(Canvas& canvas, const Gradient& g, Point centre, double startAngle, Rect bounds) {
    const double k = std::abs(canvas.horizontalScale());
    if (!(k > 0) || !std::isfinite(k) || !std::isfinite(startAngle)) return;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    if (!(bounds.width > 0) || !(bounds.height > 0) || !std::isfinite(bounds.width * bounds.height)) return;
    // Rounded up, 10.2 units at a k of 2 give 21 columns. The limits are tested on doubles, before
    // the conversion to int could overflow.
    const double wPixels = std::ceil(bounds.width * k), hPixels = std::ceil(bounds.height * k);
    if (wPixels > Canvas::kMaxSide || hPixels > Canvas::kMaxSide || wPixels * hPixels > double(Canvas::kMaxPixels)) return;
    const int w = int(wPixels), h = int(hPixels);
    const int stride = bitmapStrideForWidth(w);
    if (stride == 0) return;

    // One colour per 1/1024 of a turn, premultiplied ARGB.
    constexpr int kSteps = 1024;
    const GradientRamp ramp(g);
    std::vector<std::uint32_t> table(kSteps);
    // Sampled at the middle of each step, so entry 0 stands for 0.5/1024 of the turn.
    for (int i = 0; i < kSteps; ++i) table[i] = premultipliedPixel(ramp.at((i + 0.5) / kSteps));

    constexpr double kTurn = 2 * M_PI;
    std::vector<std::uint8_t> pixels(std::size_t(stride) * std::size_t(h));
    const double sx = bounds.width / w, sy = bounds.height / h;
    for (int row = 0; row < h; ++row) {
        // drawBitmap puts the first row at the rect's maxY.
        const double y = bounds.maxY() - (row + 0.5) * sy;
        auto* out = reinterpret_cast<std::uint32_t*>(pixels.data() + std::size_t(row) * stride);
        for (int col = 0; col < w; ++col) {
            const double x = bounds.x + (col + 0.5) * sx;
            double turn = std::fmod(std::atan2(y - centre.y, x - centre.x) - startAngle, kTurn);
            // fmod keeps the sign of its first operand, so a quarter turn backwards arrives as
            // -pi/2 and becomes 3*pi/2, entry 768.
            if (turn < 0) turn += kTurn;
            // A tiny negative angle plus kTurn can round to kTurn itself, which would index entry
            // 1024, one past the end.
            out[col] = table[std::min(kSteps - 1, int(turn / kTurn * kSteps))];
        }
    }
    canvas.drawBitmap(Bitmap(w, h, stride, std::move(pixels)), bounds);
}

}  // namespace qv
