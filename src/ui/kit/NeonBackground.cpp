/*
 * Paints the backdrop as a function of size and time: first the base, glow and sloping lines, then
 * the horizontal lines and motes worked out from t. No state is kept between frames, so a frame
 * can be drawn for any moment in any order. The glow and the grid share a horizon at 0.58 of the
 * height.
 */
#include "ui/kit/NeonBackground.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

namespace {
double fract(double v) { return v - std::trunc(v); }
}  // namespace

double NeonBackground::gridPhase(double t, bool reduceMotion) {
    if (reduceMotion) return 0;
    // One cycle takes 1 / 0.35, about 2.86 s. At the wrap each line takes the place the next one
    // had, so the jump back to 0 does not show.
    return std::fmod(0.35 * t, 1.0);
}

double NeonBackground::gridLineY(int k, double phase, double h) {
    // Position 0 is the horizon and 14 is h + 40, below the bottom edge, so lines leave out of
    // sight. The power crowds them near the horizon: h = 100, k = 7 and phase 0 give 58 + 0.218 *
    // 82, about 75.8.
    return 0.58 * h + std::pow((k + phase) / 14, 2.2) * (0.42 * h + 40);
}

NeonBackground::Mote NeonBackground::mote(int i, double w, double h, double t, bool reduceMotion) {
    const double a = 12.9898 * i;
    const double x = w * fract(std::abs(std::sin(a) * 43758.5453));
    const double s = 0.015 + 0.02 * std::abs(std::sin(3.1 * a));
    const double d = reduceMotion ? 0 : s * t;
    // For t from 0 up, a growing d lifts the mote until fract wraps and it starts again at the
    // bottom.
    const double y = h * (1 - fract(std::abs(std::cos(1.7 * a)) + d));
    const double r = std::max(0.5, std::round(2 * (1.2 + 2.2 * std::abs(std::sin(5.3 * a)))) / 2);
    static constexpr DisplayColor colours[4] = {Palette::cyanColor, Palette::magentaColor, Palette::goldColor,
                                                Palette::violetColor};
    return {{x, y}, r, color(colours[i % 4], 0.25 + 0.35 * std::abs(std::sin(a + t)))};
}

void NeonBackground::drawFrame(Canvas& canvas, double w, double h, double t) const {
    // Written this way, the test turns away NaN sizes as well as zero and negative ones.
    if (!(w > 0) || !(h > 0)) return;
    canvas.save();
    drawStill(canvas, w, h);
    const double phase = gridPhase(t, reduceMotion);
    for (int k = 0; k < kGridLines; ++k) drawGridLine(canvas, 0, w, gridLineY(k, phase, h));
    for (int i = 0; i < kMotes; ++i) {
        const Mote m = mote(i, w, h, t, reduceMotion);
        drawMote(canvas, m.centre, m.radius, m.color);
    }
    canvas.restore();
}

void NeonBackground::drawGridLine(Canvas& canvas, double x, double w, double y) {
    Path line;
    line.addLine({x, y}, {x + w, y});
    canvas.setLineWidth(1);
    canvas.setStrokeColor(color(Palette::violetColor, 0.28));
    canvas.stroke(line);
}

void NeonBackground::drawMote(Canvas& canvas, Point centre, double radius, Color color) {
    canvas.setFillColor(color);
    canvas.fillEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
}

void NeonBackground::drawStill(Canvas& canvas, double w, double h) const {
    if (!(w > 0) || !(h > 0)) return;
    canvas.save();
    // 1. Base.
    fillVertical(canvas, rectPath({0, 0, w, h}), {0, 0, w, h},
                 {rgba(RGB::fromBytes(20, 6, 47)), color(Palette::backgroundColor), rgba(RGB::fromBytes(5, 1, 15))});

    // 2. Horizon glow.
    canvas.save();
    // The ellipse's half-width of 0.4 w is less than the gradient's radius of 0.45 w, so the clip
    // ends the glow before it has fully faded.
    canvas.clip(ellipsePath({0.1 * w, 0.58 * h - 0.25 * h, 0.8 * w, 0.5 * h}));
    canvas.drawRadialGradient(Gradient::evenlySpaced({color(accent, 0.28), color(accent, 0)}), {w / 2, 0.58 * h}, 0,
                              {w / 2, 0.58 * h}, 0.45 * w, GradientExtend::pastEnd());
    canvas.restore();

    // 3. The grid's lines to the horizon (its horizontal lines move: drawGridLine).
    Path grid;
    const Point vanishing{w / 2, 0.58 * h};
    for (int i = -14; i <= 14; ++i) grid.addLine(vanishing, {w / 2 + i * w / 9, h + 40});
    canvas.setLineWidth(1);
    canvas.setStrokeColor(color(Palette::violetColor, 0.28));
    canvas.stroke(grid);
    canvas.restore();
}

bool reduceMotionFromEnvironment() {
    const char* v = std::getenv("QUORVALE_REDUCE_MOTION");
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace qv::kit
