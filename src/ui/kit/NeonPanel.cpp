/*
 * Paints a panel in two calls, shadow and translucent fill first and the rim later; both need the
 * same rect for the rim to meet the fill's edge.
 */
#include "ui/kit/NeonPanel.h"

namespace qv::kit {

void NeonPanel::paintBehind(Canvas& canvas, Rect rect) const {
    const Path shape = roundedRectPath(rect, corner);
    castShadows(canvas, {{kit::color(color, 0.25), 14}}, [&] { canvas.fillShadow(shape, 0.82); });
    canvas.save();
    canvas.setFillColor(kit::color(Palette::panelColor, 0.82));
    canvas.fill(shape);
    canvas.restore();
}

void NeonPanel::paintOver(Canvas& canvas, Rect rect) const { rim(canvas, rect, corner, 1.5, kit::color(color, 0.55)); }

}  // namespace qv::kit
