#pragma once

// Shorthands for painting one shape in one colour, on top of the shared drawing helpers.

#include "art/Drawing.h"
#include "platform/canvas/Canvas.h"

namespace qv::drawkit {

inline Rect circleRect(Point centre, double radius) {
    return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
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
// How a glow meets the edge of its bitmap.
enum class GlowEdge {
    cut,   // as it falls
    fade,  // fading to nothing over the last 3 points, for a small picture whose glow is wider
           // than its bitmap: no square shows around it on the floor
};

// Fills a shape under a glow of k points, set and cleared around that fill alone.
inline void fillGlowing(Canvas& ctx, const Path& shape, Color fill, double k, Color glow,
                        GlowEdge edge = GlowEdge::cut) {
    ctx.save();
    if (edge == GlowEdge::fade) ctx.setShadowEdgeFade(3 * ctx.horizontalScale());
    setGlow(ctx, k, glow);
    fillPath(ctx, shape, fill);
    ctx.restore();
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

// Every picture strokes with round joins and caps.
inline void roundStrokes(Canvas& ctx) {
    ctx.setLineCap(LineCap::round);
    ctx.setLineJoin(LineJoin::round);
}

}  // namespace qv::drawkit
