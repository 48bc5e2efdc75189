/*
 * Paints the game scene's fixed pictures by stacking fills, strokes and glows at hard-coded point
 * coordinates. The routines never ask the canvas for its size, so each one fits only the size its
 * picture was laid out for. Glows and clips sit between save and restore, while colours and line
 * widths stay changed on the canvas afterwards, so each routine sets the ones it uses before it
 * draws.
 */
#include "art/ScenePictures.h"

#include <cmath>

#include "art/Drawing.h"

namespace qv {

void ScenePictures::drawBackdrop(Canvas& c) {
    c.setFillColor(rgba(Palette::background));
    c.fillRect({0, 0, 240, 160});
    Path lines;
    // Each line leans 80 points to the right on its way up. For i = 10 it starts at x = 220 and
    // crosses the right edge at y = 40.
    for (int i = 0; i < 12; ++i) lines.addLine({22.0 * i, 0}, {22.0 * i + 80, 160});
    c.setStrokeColor(rgba(Palette::violet, 0.05));
    c.setLineWidth(1);
    c.setLineJoin(LineJoin::round);
    c.setLineCap(LineCap::round);
    c.stroke(lines);
    c.save();
    c.clipToRect({0, 0, 240, 160});
    // The corners lie about 144 points from the centre, just beyond the radius of 140, so they
    // keep the plain background colour.
    c.drawRadialGradient(
        Gradient::evenlySpaced({rgba(Palette::backgroundRaised, 0.9), rgba(Palette::background, 0)}), {120, 80}, 0,
        {120, 80}, 140, GradientExtend::pastEnd());
    c.restore();
}

void ScenePictures::drawTimerPlate(Canvas& c) {
    c.setFillColor(rgba(Palette::shadow, 0.72));
    c.fill(roundedRectPath({1, 1, 166, 56}, 16));
    c.setStrokeColor(rgba(Palette::cyan, 0.28));
    c.setLineWidth(1.5);
    // Half a point further in than the fill, with the radius cut by the same half point, so the
    // corners stay concentric and the stroke covers the fill's edge.
    c.stroke(roundedRectPath({1.5, 1.5, 165, 55}, 15.5));
}

void ScenePictures::drawPauseButton(Canvas& c) {
    c.setFillColor(rgba(Palette::shadow, 0.7));
    c.fillEllipse({2, 2, 36, 36});
    c.setStrokeColor(rgba(Palette::cyan, 0.75));
    c.setLineWidth(2);
    c.strokeEllipse({3, 3, 34, 34});
    c.save();
    setGlow(c, 5, rgba(Palette::cyan));
    Path bars;
    bars.addRoundedRect({13, 12, 5, 16}, 1.5);
    bars.addRoundedRect({22, 12, 5, 16}, 1.5);
    c.setFillColor(rgba(Palette::text));
    c.fill(bars);
    c.restore();
}

void ScenePictures::drawBaseTexture(Canvas& c) {
    c.setFillColor(rgba(Palette::shadow, 0.55));
    c.fillEllipse({3, 3, 114, 114});
    c.setStrokeColor(rgba(Palette::cyan, 0.55));
    c.setLineWidth(2.5);
    c.strokeEllipse({4, 4, 112, 112});
    c.setStrokeColor(rgba(Palette::cyan, 0.18));
    c.setLineWidth(1.5);
    c.strokeEllipse({20, 20, 80, 80});
    c.setFillColor(rgba(Palette::cyan, 0.5));
    const Path arrow = closedPolygonPath({{-5, -3}, {0, 4}, {5, -3}});
    for (int k = 0; k < 4; ++k) {
        const double angle = k * (M_PI / 2);
        c.save();
        // For k = 1 the arrow moves to (60, 107) and turns by 0, so it spans radii 44 to 51,
        // between the rings at 40 and 56.
        c.translate(60 + 47 * std::cos(angle), 60 + 47 * std::sin(angle));
        c.rotate(angle - M_PI / 2);  // the triangle's tip (0, 4) faces away from the centre
        c.fill(arrow);
        c.restore();
    }
}

void ScenePictures::drawKnobTexture(Canvas& c, double r, double g, double b) {
    const Color color{r, g, b, 1};
    c.save();
    // Only this disc of radius 22 glows. The panel of radius 20 then covers its middle and leaves
    // a coloured fringe.
    setGlow(c, 10, color);
    c.setFillColor(color.withAlpha(0.35));
    c.fillEllipse({6, 6, 44, 44});
    c.restore();
    c.setFillColor(rgba(Palette::panel, 0.9));
    c.fillEllipse({8, 8, 40, 40});
    c.setStrokeColor(color.withAlpha(0.95));
    c.setLineWidth(3);
    c.strokeEllipse({8, 8, 40, 40});
    c.setFillColor(rgba(Palette::text, 0.12));
    c.fillEllipse({19, 22, 18, 18});
}

void ScenePictures::drawButtonTexture(Canvas& c, double r, double g, double b) {
    const Color color{r, g, b, 1};
    c.setFillColor(rgba(Palette::shadow, 0.6));
    c.fillEllipse({3, 3, 74, 74});
    c.save();
    setGlow(c, 8, color);
    c.setStrokeColor(color.withAlpha(0.95));
    c.setLineWidth(3);
    c.strokeEllipse({5, 5, 70, 70});
    c.restore();
    c.setStrokeColor(color.withAlpha(0.25));
    c.setLineWidth(1.5);
    c.strokeEllipse({10, 10, 60, 60});
}

void ScenePictures::drawDodgeIcon(Canvas& c) {
    Path arc;
    // The arc starts at 0.3 radians, near (31.5, 23.5), which is where the arrowhead below is
    // placed.
    arc.addArc({20, 20}, 12, 0.3, 4.9, false);
    c.setStrokeColor(rgba(Palette::text));
    c.setLineWidth(3.5);
    c.setLineCap(LineCap::round);
    c.stroke(arc);
    c.setFillColor(rgba(Palette::text));
    c.fill(closedPolygonPath({{28, 24}, {36, 18}, {26, 13}}));
}

}  // namespace qv
