/*
 * Places a round Back button at the left of the row and the title in the space beside it, using
 * the button's own side length for the layout.
 */
#include "ui/kit/ScreenHeader.h"

#include <algorithm>

namespace qv::kit {

double ScreenHeader::height() const { return std::max(IconButtonStyle::kSide, lineHeight(titleStyle())); }

Rect ScreenHeader::backButtonFrame(Rect rect) const {
    const double s = IconButtonStyle::kSide;
    return {rect.x, rect.midY() - s / 2, s, s};
}

void ScreenHeader::paint(Canvas& canvas, Rect rect, bool backPressed) const {
    const Rect back = backButtonFrame(rect);
    IconButtonStyle{color}.paint(canvas, back, backPressed, Icon::chevronLeft);
    const double left = back.maxX() + kSpacing;
    // The title starts 44 + 14 = 58 from the row's left; a narrower row gives it width 0, not a
    // negative one.
    const Rect titleBox{left, rect.y, std::max(0.0, rect.maxX() - left), rect.height};
    const Label t = placeText(title, titleStyle(), titleBox, {}, TextAlign::left);
    drawText(canvas, t.block, t.origin(), kit::color(color), {{kit::color(color, 0.7), 8}});
}

}  // namespace qv::kit
