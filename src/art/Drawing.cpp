/*
 * Builds the paths, gradient fills, glows and key texts that the pictures are made from. The
 * gradient fills use a path as a clip and then restore the canvas, so the clip does not confine
 * later drawing. setGlow is different: it leaves the shadow set, and its caller has to save and
 * restore around it.
 */
#include "art/Drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

RGB times(RGB c, double k) { return {std::min(c.r * k, 1.0), std::min(c.g * k, 1.0), std::min(c.b * k, 1.0)}; }

void setGlow(Canvas& canvas, double k, Color color) {
    canvas.setShadow({0, 0}, k * canvas.horizontalScale(), color);
}

void fillLinearGradient(Canvas& canvas, const Path& shape, const Gradient& g, Point start, Point end) {
    canvas.save();
    canvas.clip(shape);
    canvas.drawLinearGradient(g, start, end, GradientExtend::both());
    canvas.restore();
}

void fillRadialGradient(Canvas& canvas, const Path& shape, const Gradient& g, Point centre, double radius) {
    canvas.save();
    canvas.clip(shape);
    canvas.drawRadialGradient(g, centre, 0, centre, radius, GradientExtend::pastEnd());
    canvas.restore();
}

Path closedPolygonPath(const std::vector<Point>& points) {
    Path p;
    p.addPolygon(points);
    return p;
}

// Outer and inner points both count towards n, so 10 gives a star with five tips. An even n keeps
// the alternation unbroken where the last point meets the first.
std::vector<Point> starPoints(Point c, int n, double outer, double inner, double startAngle) {
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) {
        const double a = startAngle + double(i) * (2 * M_PI / double(n));
        const double r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

Path ellipsePath(Rect r) {
    Path p;
    p.addEllipse(r);
    return p;
}

Path roundedRectPath(Rect r, double radius) {
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}

Path rectPath(Rect r) {
    Path p;
    p.addRect(r);
    return p;
}

Path linePath(Point a, Point b) {
    Path p;
    p.addLine(a, b);
    return p;
}

std::string keyComponent(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    // to_chars writes a whole number without a point, so 1 becomes "1.0" here. An n or i in the
    // text means nan or inf, which gets no suffix.
    if (s.find('.') == std::string::npos && s.find_first_of("ni") == std::string::npos) s += ".0";
    return s;
}

std::string colorKey(const std::string& prefix, RGB c) {
    return prefix + keyComponent(c.r) + "-" + keyComponent(c.g) + "-" + keyComponent(c.b);
}

}  // namespace qv
