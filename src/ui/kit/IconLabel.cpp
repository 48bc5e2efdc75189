/*
 * Lays out an optional symbol and a title as one centred pair, giving the symbol its width first
 * and the title what is left.
 */
#include "ui/kit/IconLabel.h"

#include <algorithm>

namespace qv::kit {

void IconLabel::paint(Canvas& canvas, Rect box, const TextStyle& style, Color colour) const {
    const double iconWidth = icon ? style.font.size * kIconWidthPerPoint : 0;
    // One line: a narrow button shrinks its title a little before cutting it.
    TextFit fit;
    // At font size 20 the symbol takes 24 and the gap 8, so a box 200 wide leaves 168.
    fit.maxWidth = std::max(0.0, box.width - (icon ? iconWidth + kGap : 0));
    fit.minimumScale = 0.75;
    const Label placed = placeText(title, style, box, fit);
    if (!icon) {
        drawText(canvas, placed.block, placed.origin(), colour);
        return;
    }
    const double total = iconWidth + kGap + placed.frame.width;
    // placeText centred the title alone, so only its y is kept and x is worked out again for the
    // pair.
    const double left = box.midX() - total / 2;
    drawIcon(canvas, *icon, {left + iconWidth / 2, box.midY()}, style.font.size, colour);
    drawText(canvas, placed.block, {left + iconWidth + kGap, placed.frame.y}, colour);
}

IconLabel iconLabel(std::string title, std::string_view systemImage) { return {std::move(title), iconNamed(systemImage)}; }

}  // namespace qv::kit
