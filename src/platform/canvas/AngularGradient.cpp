#include "platform/canvas/AngularGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv {

Color gradientColorAt(const Gradient& g, double t) {
    std::vector<Gradient::Stop> stops;
    for (const auto& s : g.stops) {
        if (std::isfinite(s.location)) stops.push_back(s);
    }
    if (stops.empty()) return Color::clear();
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Gradient::Stop& a, const Gradient::Stop& b) { return a.location < b.location; });
    if (!(t > stops.front().location)) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto& a = stops[i - 1];
        const auto& b = stops[i];
        if (t > b.location) continue;
        const double span = b.location - a.location;
        const double f = span > 0 ? (t - a.location) / span : 1;
        return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    }
    return stops.back().color;
}

void drawAngularGradient(Canvas& canvas, const Gradient& g, Point centre, double startAngle, Rect bounds) {
    const double k = std::abs(canvas.horizontalScale());
    if (!(k > 0) || !std::isfinite(k) || !std::isfinite(startAngle)) return;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    if (!(bounds.width > 0) || !(bounds.height > 0) || !std::isfinite(bounds.width * bounds.height)) return;
    const double wPixels = std::ceil(bounds.width * k), hPixels = std::ceil(bounds.height * k);
    if (wPixels > Canvas::kMaxSide || hPixels > Canvas::kMaxSide || wPixels * hPixels > double(Canvas::kMaxPixels)) return;
    const int w = int(wPixels), h = int(hPixels);
    const int stride = bitmapStrideForWidth(w);
    if (stride == 0) return;

    // One colour per 1/1024 of a turn, premultiplied ARGB.
    constexpr int kSteps = 1024;
    std::vector<std::uint32_t> table(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        const Color c = gradientColorAt(g, (i + 0.5) / kSteps);
        const double a = std::clamp(c.a, 0.0, 1.0);
        auto ch = [a](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
        table[i] = (std::uint32_t(std::lround(a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }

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
            if (turn < 0) turn += kTurn;
            out[col] = table[std::min(kSteps - 1, int(turn / kTurn * kSteps))];
        }
    }
    canvas.drawBitmap(Bitmap(w, h, stride, std::move(pixels)), bounds);
}

}  // namespace qv
