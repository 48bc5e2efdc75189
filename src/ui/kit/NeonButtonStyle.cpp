/*
 * Draws a wide button as a glow and then a body with its label. The scaled paint wraps
 * paintUnscaled, and the text version only supplies it with a label painter, so these ways of
 * drawing share paintGlow and paintBody.
 */
#include "ui/kit/NeonButtonStyle.h"

#include <algorithm>

namespace qv::kit {

TextStyle NeonButtonStyle::labelStyle() const { return {{FontFace::heavy, 0.36 * height}, 1.5}; }

Color NeonButtonStyle::foreground() const { return filled ? kit::color(Palette::backgroundColor) : kit::color(color); }

double NeonButtonStyle::frameHeight(double labelHeight) const { return std::max(height, labelHeight); }

void NeonButtonStyle::paint(Canvas& canvas, Rect rect, State state, const LabelPainter& label) const {
    // Clamped, so an overshooting spring cannot shrink the button past 0.96 here; half a press
    // gives 0.98.
    const double p = std::clamp(state.pressed, 0.0, 1.0);
    scaledAbout(canvas, {rect.midX(), rect.midY()}, scaleFor(p), [&] { paintUnscaled(canvas, rect, state, label); });
}

void NeonButtonStyle::paintUnscaled(Canvas& canvas, Rect rect, State state, const LabelPainter& label) const {
    // The layer fades glow, body and label as one picture; fading each alone would let more of the
    // glow show through the body.
    if (!state.enabled) canvas.beginLayer();
    paintGlow(canvas, rect, state.pressed);
    paintBody(canvas, rect, label);
    if (!state.enabled) canvas.endLayer(kDisabledOpacity);
}

void NeonButtonStyle::paintGlow(Canvas& canvas, Rect rect, double pressed) const {
    const double p = std::clamp(pressed, 0.0, 1.0);
    // Half a press gives opacity 0.725 and radius 13.
    const Shadow glow{kit::color(color, 0.55 + (0.9 - 0.55) * p), 10 + (16 - 10) * p};
    // 0.85 is the middle of the filled body's 0.95 to 0.75, and 0.7 equals the opacity of the dark
    // body's fill.
    castShadows(canvas, {glow}, [&] { canvas.fillShadow(roundedRectPath(rect, cornerRadius()), filled ? 0.85 : 0.7); });
}

void NeonButtonStyle::paintBody(Canvas& canvas, Rect rect, const LabelPainter& label) const {
    const Path shape = roundedRectPath(rect, cornerRadius());
    if (filled) {
        fillVertical(canvas, shape, rect, {kit::color(color, 0.95), kit::color(color, 0.75)});
    } else {
        canvas.setFillColor(kit::color(Palette::shadowColor, 0.7));
        canvas.fill(shape);
        rim(canvas, rect, cornerRadius(), 2, kit::color(color, 0.85));
    }
    label(canvas, rect.insetBy(kHorizontalPadding, 0), foreground());
}

void NeonButtonStyle::paint(Canvas& canvas, Rect rect, State state, std::string_view title) const {
    paint(canvas, rect, state, [&](Canvas& c, Rect content, Color fg) {
        // A label too long for the button (a note such as where a card was saved) shrinks
        // before it is cut.
        const Label l = placeText(title, labelStyle(), content, {.minimumScale = kMinimumTitleScale});
        drawText(c, l.block, l.origin(), fg);
    });
}

}  // namespace qv::kit
