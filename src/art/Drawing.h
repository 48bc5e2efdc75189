#pragma once

// Small helpers shared by every procedural picture: palette colours to canvas colours,
// glows, gradient fills clipped to a shape, and the polygon and star paths.

#include <string>
#include <vector>

#include "art/Palette.h"
#include "platform/canvas/Canvas.h"

namespace qv {

// The colour with an opacity of its own.
constexpr Color rgba(RGB c, double alpha = 1) { return {c.r, c.g, c.b, alpha}; }
// A colour from bytes, each / 255.
constexpr Color bytes(int r, int g, int b, double alpha = 1) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
// Colour x k: each component multiplied by k and capped at 1.
RGB times(RGB c, double k);

// A glow of k points: a shadow with offset (0, 0), the colour, and a blur of
// k x the horizontal scale of the current transform.
void setGlow(Canvas& canvas, double k, Color color);

// Save, clip to the shape, paint a linear gradient extending both ways, restore.
void fillLinearGradient(Canvas& canvas, const Path& shape, const Gradient& g, Point start, Point end);
// Save, clip to the shape, paint a radial gradient about one centre, extending past its end, restore.
void fillRadialGradient(Canvas& canvas, const Path& shape, const Gradient& g, Point centre, double radius);

// Move to the first point, a line to each further point, close. Empty for no points.
Path closedPolygonPath(const std::vector<Point>& points);

// Points of a star of n points about c: point i at angle startAngle + i x 2 pi / n,
// radius outer for even i and inner for odd i.
std::vector<Point> starPoints(Point c, int n, double outer, double inner, double startAngle);

// Convenience shapes.
Path ellipsePath(Rect r);
Path roundedRectPath(Rect r, double radius);
Path rectPath(Rect r);
Path linePath(Point a, Point b);

// A colour component as texture names write it: the shortest text that reads back as the
// same double, always with a fractional part ("1.0", "0.13333333333333333").
std::string keyComponent(double value);
// prefix + r + "-" + g + "-" + b
std::string colorKey(const std::string& prefix, RGB c);

}  // namespace qv
