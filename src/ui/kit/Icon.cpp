#include "ui/kit/Icon.h"

namespace qv::kit {

void drawIcon(Canvas& canvas, Icon icon, Point centre, double pointSize, Color c) {
    // Proportions of a bold symbol: about 0.8 of the point size tall, strokes 0.15 thick.
    const double u = pointSize / 17;
    const double x = centre.x, y = centre.y;
    canvas.save();
    canvas.setStrokeColor(c);
    canvas.setFillColor(c);
    canvas.setLineWidth(2.6 * u);
    canvas.setLineCap(LineCap::round);
    canvas.setLineJoin(LineJoin::round);
    Path p;
    switch (icon) {
        case Icon::chevronLeft:
            p.moveTo({x + 3 * u, y - 7 * u});
            p.lineTo({x - 4 * u, y});
            p.lineTo({x + 3 * u, y + 7 * u});
            canvas.stroke(p);
            break;
        case Icon::chevronRight:
            p.moveTo({x - 3 * u, y - 7 * u});
            p.lineTo({x + 4 * u, y});
            p.lineTo({x - 3 * u, y + 7 * u});
            canvas.stroke(p);
            break;
        case Icon::xmark:
            p.addLine({x - 6 * u, y - 6 * u}, {x + 6 * u, y + 6 * u});
            p.addLine({x + 6 * u, y - 6 * u}, {x - 6 * u, y + 6 * u});
            canvas.stroke(p);
            break;
        case Icon::play:
            p.addPolygon({{x - 5 * u, y - 7 * u}, {x + 7 * u, y}, {x - 5 * u, y + 7 * u}});
            canvas.fill(p);
            break;
        case Icon::pause:
            p.addRoundedRect({x - 6 * u, y - 7 * u, 4 * u, 14 * u}, 1 * u);
            p.addRoundedRect({x + 2 * u, y - 7 * u, 4 * u, 14 * u}, 1 * u);
            canvas.fill(p);
            break;
    }
    canvas.restore();
}

}  // namespace qv::kit
