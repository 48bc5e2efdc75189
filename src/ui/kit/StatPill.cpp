/*
 * Sets a one-line caption over a one-line value and paints the pair centred on a dim rounded tile.
 * The height and the painting both reserve full-size line heights, while a text block may come out
 * smaller once it is shrunk to fit.
 */
#include "ui/kit/StatPill.h"

#include <algorithm>

namespace qv::kit {
namespace {
constexpr double kTitlePadding = 6;
constexpr double kSpacing = 2;
constexpr double kVerticalPadding = 8;
constexpr double kCorner = 12;
}  // namespace

// The clamp at zero matters for a pill narrower than its 12 points of side padding, which would
// otherwise ask for a negative width.
TextBlock StatPill::titleBlock(double width) const {
    return layoutText(title, titleStyle(), {std::max(0.0, width - 2 * kTitlePadding), 1, kTitleMinimumScale});
}

TextBlock StatPill::valueBlock(double width) const {
    return layoutText(value, valueStyle(), {std::max(0.0, width), 1, kValueMinimumScale});
}

double StatPill::height() const {
    return kVerticalPadding + lineHeight(titleStyle()) + kSpacing + lineHeight(valueStyle()) + kVerticalPadding;
}

void StatPill::paint(Canvas& canvas, Rect rect) const {
    const Path shape = roundedRectPath(rect, kCorner);
    canvas.save();
    canvas.setFillColor(kit::color(Palette::shadowColor, 0.7));
    canvas.fill(shape);
    canvas.restore();
    rim(canvas, rect, kCorner, 1, kit::color(color, 0.35));

    // A shrunken line keeps the height of its full size, so the stack does not jump.
    const double titleHeight = lineHeight(titleStyle()), valueHeight = lineHeight(valueStyle());
    // In a rect exactly height() tall this leaves kVerticalPadding above and below; any extra
    // height is split evenly.
    const double top = rect.y + (rect.height - (titleHeight + kSpacing + valueHeight)) / 2;
    const TextBlock t = titleBlock(rect.width);
    drawText(canvas, t, {rect.midX() - t.width / 2, top + (titleHeight - t.height) / 2}, kit::color(Palette::textDimColor));
    const TextBlock v = valueBlock(rect.width);
    drawText(canvas, v, {rect.midX() - v.width / 2, top + titleHeight + kSpacing + (valueHeight - v.height) / 2},
             kit::color(color));
}

}  // namespace qv::kit
