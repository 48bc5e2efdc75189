/*
 * Paints a round icon button as a glow, a dark disc, a rim and the symbol, all under one scale
 * about the centre, so a press shrinks them together.
 */
#include "ui/kit/IconButtonStyle.h"

namespace qv::kit {

void IconButtonStyle::paint(Canvas& canvas, Rect rect, bool pressed, Icon icon) const {
    const Point centre{rect.midX(), rect.midY()};
    // Rebuilt from the centre, so `rect` decides only the position.
    const Rect frame{centre.x - kSide / 2, centre.y - kSide / 2, kSide, kSide};
    scaledAbout(canvas, centre, pressed ? kPressedScale : 1, [&] {
        const Path disc = ellipsePath(frame);
        castShadows(canvas, {{kit::color(color, pressed ? 0.8 : 0.35), 8}}, [&] { canvas.fillShadow(disc, 0.75); });
        canvas.setFillColor(kit::color(Palette::shadowColor, 0.75));
        canvas.fill(disc);
        circleRim(canvas, frame, 1.5, kit::color(color, 0.7));
        drawIcon(canvas, icon, centre, kSymbolSize, kit::color(color));
    });
}

}  // namespace qv::kit
