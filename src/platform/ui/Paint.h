#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Color.h"
#include "platform/canvas/Gradient.h"
#include "platform/canvas/Path.h"
#include "platform/canvas/TextLayout.h"
#include "platform/ui/ContentKey.h"
#include "platform/ui/LayoutGeometry.h"

namespace qv::view {

// A point given as fractions of a rectangle: (0, 0) top-leading, (1, 1) bottom-trailing.
struct UnitPoint {
    double x = 0.5;
    double y = 0.5;
    static constexpr UnitPoint center() { return {0.5, 0.5}; }
    static constexpr UnitPoint top() { return {0.5, 0}; }
    static constexpr UnitPoint bottom() { return {0.5, 1}; }
    static constexpr UnitPoint leading() { return {0, 0.5}; }
    static constexpr UnitPoint trailing() { return {1, 0.5}; }
    static constexpr UnitPoint topLeading() { return {0, 0}; }
    static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
    Point in(Rect r) const { return {r.x + x * r.width, r.y + y * r.height}; }
};

// How a shape or a text is filled: one colour or a gradient laid over the shape's bounds.
struct Paint {
    enum class Kind { color, linear, radial, angular };
    Kind kind = Kind::color;
    Color color;
    Gradient gradient;
    UnitPoint start = UnitPoint::top();      // linear: from
    UnitPoint end = UnitPoint::bottom();     // linear: to
    UnitPoint center = UnitPoint::center();  // radial, angular
    double startRadius = 0;                  // radial, points
    double endRadius = 0;                    // radial, points
    double startAngle = 0;                   // angular, radians from +x turning clockwise on screen

    static Paint solid(Color c) { return {.color = c}; }
    static Paint linear(Gradient g, UnitPoint from, UnitPoint to) {
        return {.kind = Kind::linear, .gradient = std::move(g), .start = from, .end = to};
    }
    static Paint radial(Gradient g, UnitPoint centre, double startRadius, double endRadius) {
        return {.kind = Kind::radial, .gradient = std::move(g), .center = centre, .startRadius = startRadius,
                .endRadius = endRadius};
    }
    static Paint angular(Gradient g, UnitPoint centre, double startAngle = 0) {
        return {.kind = Kind::angular, .gradient = std::move(g), .center = centre, .startAngle = startAngle};
    }
    // A colour that stands for the paint where only one can be used (shadows of gradients).
    Color representative() const;
};

// The outline of a painted element, fitted to the element's rectangle.
struct Shape {
    enum class Kind { rect, roundedRect, capsule, circle, ellipse };
    Kind kind = Kind::rect;
    double cornerRadius = 0;

    static constexpr Shape rect() { return {}; }
    static constexpr Shape roundedRect(double radius) { return {Kind::roundedRect, radius}; }
    static constexpr Shape capsule() { return {Kind::capsule}; }
    static constexpr Shape circle() { return {Kind::circle}; }  // the largest circle centred in the rect
    static constexpr Shape ellipse() { return {Kind::ellipse}; }

    Path path(Rect r) const;
};

// A shadow or glow of "radius r": a Gaussian of standard deviation r / 2 points.
struct Shadow {
    Color color;
    double radius = 0;
    Point offset;  // points, y down
};

// How far beyond what casts them shadows may darken, in points: a blur fades out within
// 1.5 radii, moved by the farther offset, and a point for rounding. Views and the compositor
// both size their pictures by it; were they to differ, glows would be clipped.
double shadowReach(const std::vector<Shadow>& shadows);

// What a shape element paints, back to front: its shadows, its fill, then its rim (a stroke
// inside the edge: the shape inset by half the line width, then stroked).
struct ShapeStyle {
    std::optional<Paint> fill;
    std::optional<Paint> rim;
    double rimWidth = 1;
};

// What decides the pixels of each, for the compositor's digests.
void hashContent(ContentHasher& h, const Gradient& g);
void hashContent(ContentHasher& h, const Paint& p);
void hashContent(ContentHasher& h, const Shape& s);
void hashContent(ContentHasher& h, const Shadow& s);
void hashContent(ContentHasher& h, const ShapeStyle& s);
void hashContent(ContentHasher& h, const TextStyle& s);

// The drawing the interface layer does itself, on a canvas whose user space is window points
// (top-left origin, y down). The pieces of the neon kit may use them from custom painters.
namespace painting {

// Sets a canvas up to draw in window points at `scale` pixels per point, the window point
// `origin` at the canvas's top-left corner.
void beginWindowSpace(Canvas& canvas, double scale, Point origin = {});
// Fills `path` with the paint; gradients are laid over `bounds`.
void fillPath(Canvas& canvas, const Path& path, Rect bounds, const Paint& paint);
// A rim: a stroke of `width` inside the shape's edge.
void strokeRim(Canvas& canvas, const Shape& shape, Rect rect, const Paint& paint, double width);
// Paints only the blurred shadow a fill (or, with strokeWidth > 0, a stroke) of the path with
// paint of opacity `alpha` would cast.
void castShadow(Canvas& canvas, const Shadow& shadow, const Path& path, double alpha, double strokeWidth = 0);
// A laid-out text block with its top-left corner at `at`, filled with the paint (a gradient
// spans the block), its shadows under it.
void drawTextBlock(Canvas& canvas, const TextBlock& block, Point at, const Paint& paint,
                   const std::vector<Shadow>& shadows);
// Draws a picture stretched over `rect` (window points, upright).
void drawBitmap(Canvas& canvas, const Bitmap& bitmap, Rect rect);
// The same picture with every pixel's coverage multiplied by `opacity`.
Bitmap withOpacity(const Bitmap& bitmap, double opacity);
// A polygon of the shape's outline (curves flattened), clockwise on screen.
std::vector<Point> outline(const Shape& shape, Rect rect);

}  // namespace painting

}  // namespace qv::view
