/*
 * Gathers the lines of both directions in one path and strokes them together; the far edges get a
 * line only where the size is a multiple of 60.
 */
#include "ui/card/CardGrid.h"

#include "ui/kit/ScreenPainting.h"

namespace qv {

using namespace kit;

void CardGrid::draw(Canvas& canvas, double w, double h, double opacity) {
    Path grid;
    for (double x = 0; x <= w; x += kSpacing) grid.addLine({x, 0}, {x, h});
    for (double y = 0; y <= h; y += kSpacing) grid.addLine({0, y}, {w, y});
    canvas.save();
    canvas.setStrokeColor(color(Palette::violetColor, 0.18 * opacity));
    canvas.setLineWidth(1.5);
    canvas.stroke(grid);
    canvas.restore();
}

}  // namespace qv
