/*
 * Gives each player class its colour and name, and paints the round portrait from them. The
 * shorter paint() fetches the picture by its key and passes it to the longer one, which does the
 * painting and can also be called with a picture at hand.
 */
#include "ui/kit/ClassPortrait.h"

#include "art/Sprites.h"

namespace qv::kit {

DisplayColor classColor(PlayerClass c) {
    switch (c) {
        case PlayerClass::knight: return Palette::cyanColor;
        case PlayerClass::archer: return Palette::limeColor;
        case PlayerClass::alchemist: return Palette::magentaColor;
    }
    // Reached only by a value outside the enum, which is treated as a knight, as in
    // classDisplayName().
    return Palette::cyanColor;
}

const char* classDisplayName(PlayerClass c) {
    switch (c) {
        case PlayerClass::knight: return "Knight";
        case PlayerClass::archer: return "Archer";
        case PlayerClass::alchemist: return "Alchemist";
    }
    return "Knight";
}

void ClassPortrait::paint(Canvas& canvas, Rect rect) const {
    paint(canvas, rect, Sprites::classPortrait(Sprites::portraitKey(playerClass), playerClass, 64, 64));
}

void ClassPortrait::paint(Canvas& canvas, Rect rect, const std::optional<Bitmap>& picture) const {
    const DisplayColor cc = classColor(playerClass);
    const Point centre{rect.midX(), rect.midY()};
    // Only the centre of `rect` counts: the portrait keeps its own `size` and can reach beyond a
    // smaller rect.
    const Rect square{centre.x - size / 2, centre.y - size / 2, size, size};
    canvas.save();
    canvas.clip(ellipsePath(square));
    // The gradient ends at 0.6 of the size, past the clip at 0.5, so some glow is left at the
    // ring.
    canvas.drawRadialGradient(Gradient::evenlySpaced({kit::color(cc, 0.4), kit::color(cc, 0)}), centre, 2, centre,
                              0.6 * size, GradientExtend::both());
    canvas.restore();
    circleRim(canvas, square, 2, kit::color(cc, 0.9));
    if (picture && !picture->empty()) {
        const double side = 0.82 * size;
        drawImage(canvas, *picture, {centre.x - side / 2, centre.y - side / 2, side, side});
    }
}

}  // namespace qv::kit
