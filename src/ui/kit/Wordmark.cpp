/*
 * Sets two lines of text whose sizes, gap and glows are all fractions of one size, then paints
 * them as a centred stack. Measuring and painting share one layout function, so the reported size
 * matches the painted stack, its glows left out.
 */
#include "ui/kit/Wordmark.h"

#include <algorithm>

namespace qv::kit {
namespace {

struct Lines {
    TextBlock quor;
    TextBlock vale;
    double spacing = 0;
};

Lines layout(double size) {
    // The gap is negative, so the lower line's box overlaps the upper one: at size 64 by 11.52
    // points.
    return {layoutText("QUOR", {{FontFace::heavy, 0.5 * size}, 0.12 * size}),
            layoutText("VALE", {{FontFace::heavy, 1.35 * size}, 0.08 * size}), -0.18 * size};
}

}  // namespace

Size Wordmark::intrinsicSize() const {
    const Lines l = layout(size);
    return {std::max(l.quor.width, l.vale.width), l.quor.height + l.spacing + l.vale.height};
}

void Wordmark::paint(Canvas& canvas, Rect rect) const {
    const Lines l = layout(size);
    const double height = l.quor.height + l.spacing + l.vale.height;
    const double top = rect.y + (rect.height - height) / 2;
    drawText(canvas, l.quor, {rect.midX() - l.quor.width / 2, top}, color(Palette::cyanColor),
             {{color(Palette::cyanColor, 0.9), 0.18 * size}});
    drawGradientText(canvas, l.vale, {rect.midX() - l.vale.width / 2, top + l.quor.height + l.spacing},
                     {Color::white(), rgba(RGB::fromBytes(255, 179, 240))},
                     {{color(Palette::magentaColor, 0.95), 0.22 * size}, {color(Palette::magentaColor, 0.5), 0.6 * size}});
}

}  // namespace qv::kit
