#pragma once

// Small shorthands the sprite and room drawings share: palette colours with an alpha,
// circles, polygons and the glow, all in the canvas's points.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "art/Palette.h"
#include "platform/canvas/Canvas.h"

namespace qv::drawkit {

inline Color rgba(RGB c, double alpha) { return {c.r, c.g, c.b, alpha}; }
inline Color bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, double alpha = 1) {
    return rgba(RGB::fromBytes(r, g, b), alpha);
}
// Each component times k, capped at 1.
inline RGB brightened(RGB c, double k) {
    return {std::min(c.r * k, 1.0), std::min(c.g * k, 1.0), std::min(c.b * k, 1.0)};
}

inline Rect circleRect(Point centre, double radius) {
    return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
}

// Move to the first point, a line to each further one, close.
inline Path polygon(const std::vector<Point>& points) {
    Path p;
    p.addPolygon(points);
    return p;
}
inline Path roundedRect(Rect r, double radius) {
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}
inline Path ellipse(Rect r) {
    Path p;
    p.addEllipse(r);
    return p;
}

// A glow of `points`: a shadow with offset zero whose blur follows the current transform.
inline void setGlow(Canvas& ctx, double points, Color colour) {
    ctx.setShadow({0, 0}, points * ctx.horizontalScale(), colour);
}

inline void fillPath(Canvas& ctx, const Path& path, Color colour) {
    ctx.setFillColor(colour);
    ctx.fill(path);
}
inline void strokePath(Canvas& ctx, const Path& path, Color colour, double width) {
    ctx.setStrokeColor(colour);
    ctx.setLineWidth(width);
    ctx.stroke(path);
}
inline void fillEllipse(Canvas& ctx, Rect r, Color colour) {
    ctx.setFillColor(colour);
    ctx.fillEllipse(r);
}
inline void strokeEllipse(Canvas& ctx, Rect r, Color colour, double width) {
    ctx.setStrokeColor(colour);
    ctx.setLineWidth(width);
    ctx.strokeEllipse(r);
}
inline void fillCircle(Canvas& ctx, Point centre, double radius, Color colour) {
    fillEllipse(ctx, circleRect(centre, radius), colour);
}
inline void strokeCircle(Canvas& ctx, Point centre, double radius, Color colour, double width) {
    strokeEllipse(ctx, circleRect(centre, radius), colour, width);
}

// Gradient fill of a shape: clipped to it, the state restored afterwards.
inline void fillLinear(Canvas& ctx, const Path& shape, const Gradient& g, Point from, Point to) {
    ctx.save();
    ctx.clip(shape);
    ctx.drawLinearGradient(g, from, to, GradientExtend::both());
    ctx.restore();
}
inline void fillRadial(Canvas& ctx, const Path& shape, const Gradient& g, Point centre, double radius) {
    ctx.save();
    ctx.clip(shape);
    ctx.drawRadialGradient(g, centre, 0, centre, radius, GradientExtend::pastEnd());
    ctx.restore();
}

// Every texture drawing strokes with round joins and caps.
inline void roundStrokes(Canvas& ctx) {
    ctx.setLineCap(LineCap::round);
    ctx.setLineJoin(LineJoin::round);
}

}  // namespace qv::drawkit
