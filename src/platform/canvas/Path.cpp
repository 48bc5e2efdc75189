/*
 * Builds a path as a list of move, line, cubic and close elements. The shape methods go through
 * the basic ones, which drop non-finite points and keep the current point up to date. Quadratic
 * curves, arcs, ellipses and round corners are all stored as cubics, so whoever reads the elements
 * has just four kinds to handle. A subpath has to begin with moveTo, or with an arc, before lines
 * and curves take effect.
 */
#include "platform/canvas/Path.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

bool finitePoint(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Cubic control distance for a quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

}  // namespace

void Path::moveTo(Point p) {
    if (!finitePoint(p)) return;
    elements_.push_back({Op::move, {p, {}, {}}});
    hasCurrent_ = true;
    current_ = subpathStart_ = p;
}

void Path::lineTo(Point p) {
    if (!finitePoint(p) || !hasCurrent_) return;
    elements_.push_back({Op::line, {p, {}, {}}});
    current_ = p;
}

void Path::quadCurveTo(Point to, Point control) {
    if (!finitePoint(to) || !finitePoint(control) || !hasCurrent_) return;
    const Point p0 = current_;
    // Each cubic control point lies two thirds of the way from its end point to the quadratic
    // control point, which gives exactly the same curve. With x running from 0 to 6 and the
    // control at 3, they land at 2 and 4.
    const Point c1{p0.x + 2.0 / 3.0 * (control.x - p0.x), p0.y + 2.0 / 3.0 * (control.y - p0.y)};
    const Point c2{to.x + 2.0 / 3.0 * (control.x - to.x), to.y + 2.0 / 3.0 * (control.y - to.y)};
    cubicCurveTo(to, c1, c2);
}

void Path::cubicCurveTo(Point to, Point control1, Point control2) {
    if (!finitePoint(to) || !finitePoint(control1) || !finitePoint(control2) || !hasCurrent_) return;
    elements_.push_back({Op::cubic, {control1, control2, to}});
    current_ = to;
}

void Path::close() {
    if (!hasCurrent_) return;
    // A second close in a row adds nothing.
    if (!elements_.empty() && elements_.back().op == Op::close) return;
    elements_.push_back({Op::close, {}});
    // The current point returns to the subpath's start and stays valid, so a line added after a
    // close begins there without a new moveTo.
    current_ = subpathStart_;
}

void Path::addArc(Point centre, double radius, double startAngle, double endAngle, bool clockwise) {
    if (!finitePoint(centre) || !std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    if (radius < 0) return;
    const double twoPi = 2 * M_PI;
    double sweep = endAngle - startAngle;
    if (clockwise) {
        // A sweep against the asked direction is turned into the equivalent one along it:
        // clockwise from 0 to pi/2 becomes -3pi/2. A difference of exactly 2pi becomes -2pi, a
        // full circle rather than nothing.
        if (sweep > 0) sweep = std::fmod(sweep, twoPi) - twoPi;
        if (sweep < -twoPi) sweep = -twoPi;
    } else {
        if (sweep < 0) sweep = std::fmod(sweep, twoPi) + twoPi;
        if (sweep > twoPi) sweep = twoPi;
    }
    const Point start{centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle)};
    if (hasCurrent_) {
        lineTo(start);
    } else {
        moveTo(start);
    }
    if (radius == 0 || sweep == 0) return;
    // Split into pieces of at most a quarter turn, each one cubic.
    const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / pieces;
    // Control distance for an arc of this step at radius 1; a quarter turn gives about 0.5523, the
    // same as kKappa. For a clockwise arc step and k are both negative, which points the control
    // points the other way along the tangents.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a0 = startAngle;
    for (int i = 0; i < pieces; ++i) {
        // The last piece ends at the full sweep itself, so that rounding from the repeated
        // additions does not shift the arc's end.
        const double a1 = (i + 1 == pieces) ? startAngle + sweep : a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const Point p1{centre.x + radius * (c0 - k * s0), centre.y + radius * (s0 + k * c0)};
        const Point p2{centre.x + radius * (c1 + k * s1), centre.y + radius * (s1 - k * c1)};
        const Point p3{centre.x + radius * c1, centre.y + radius * s1};
        cubicCurveTo(p3, p1, p2);
        a0 = a1;
    }
}

void Path::addRect(Rect r) {
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addEllipse(Rect r) {
    const double rx = r.width / 2, ry = r.height / 2;
    const double cx = r.x + rx, cy = r.y + ry;
    const double kx = kKappa * rx, ky = kKappa * ry;
    // Four quarter curves, starting at the rightmost point and passing the greatest y first.
    moveTo({cx + rx, cy});
    cubicCurveTo({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
    cubicCurveTo({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
    cubicCurveTo({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
    cubicCurveTo({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
    close();
}

void Path::addRoundedRect(Rect r, double radius) { addRoundedRect(r, radius, radius); }

void Path::addRoundedRect(Rect r, double radiusX, double radiusY) {
    // A negative size is flipped to the same area with a positive one; std::clamp below needs an
    // upper bound that is not under 0.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    const double rx = std::clamp(std::isfinite(radiusX) ? radiusX : 0.0, 0.0, r.width / 2);
    const double ry = std::clamp(std::isfinite(radiusY) ? radiusY : 0.0, 0.0, r.height / 2);
    // With either radius at zero there is no curve to draw, so the corners are square. A
    // non-finite radius was turned into 0 above and ends up here too.
    if (!(rx > 0) || !(ry > 0)) {
        addRect(r);
        return;
    }
    const double kx = kKappa * rx, ky = kKappa * ry;
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    moveTo({x0 + rx, y0});
    lineTo({x1 - rx, y0});
    cubicCurveTo({x1, y0 + ry}, {x1 - rx + kx, y0}, {x1, y0 + ry - ky});
    lineTo({x1, y1 - ry});
    cubicCurveTo({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    lineTo({x0 + rx, y1});
    cubicCurveTo({x0, y1 - ry}, {x0 + rx - kx, y1}, {x0, y1 - ry + ky});
    lineTo({x0, y0 + ry});
    cubicCurveTo({x0 + rx, y0}, {x0, y0 + ry - ky}, {x0 + rx - kx, y0});
    close();
}

void Path::addPolygon(const std::vector<Point>& points) {
    if (points.empty()) return;
    moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
    close();
}

void Path::addLine(Point from, Point to) {
    moveTo(from);
    lineTo(to);
}

Rect Path::controlBounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first point sets the box instead of widening it, or the origin would be counted in for a
    // path that lies far from it.
    auto add = [&](Point p) {
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    for (const auto& e : elements_) {
        switch (e.op) {
            case Op::move:
            case Op::line: add(e.p[0]); break;
            // A cubic stays within the hull of its end points and control points, so the box
            // encloses the curve but can be larger than its true extent.
            case Op::cubic: add(e.p[0]), add(e.p[1]), add(e.p[2]); break;
            case Op::close: break;
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qv
