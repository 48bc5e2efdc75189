/*
 * Turns paints, shapes, shadows and text blocks into canvas calls, and feeds the same descriptions
 * to content hashes. A shape fitted to a rectangle becomes either a Path, for fills and solid
 * rims, or a list of points, for gradient rims, and both take their corner radius from one helper.
 * Solid colours are filled directly, while gradients are painted through a clip that lasts until
 * the matching restore. The painting functions work in y-down window points, so beginWindowSpace
 * has to run before them.
 */
#include "platform/ui/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace qv::view {

// The plain mean of the stops, whatever their locations: alphas 1 and 0.5 give 0.75. A gradient
// without stops falls back to the paint's own colour, which also keeps n above zero.
Color Paint::representative() const {
    if (kind == Kind::color || gradient.stops.empty()) return color;
    Color sum{0, 0, 0, 0};
    for (const Gradient::Stop& s : gradient.stops) {
        sum.r += s.color.r;
        sum.g += s.color.g;
        sum.b += s.color.b;
        sum.a += s.color.a;
    }
    const double n = double(gradient.stops.size());
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

namespace {

Rect largestCentredSquare(Rect r) {
    const double side = std::min(r.width, r.height);
    return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

// Half the shorter side is the limit: radius 30 in a 100 by 40 rectangle becomes 20. The sides
// must not be negative, since clamp needs an upper bound of at least 0; path() and outline() turn
// such rectangles away first.
double cornerRadiusFor(const Shape& shape, Rect r) {
    switch (shape.kind) {
        case Shape::Kind::roundedRect: return std::clamp(shape.cornerRadius, 0.0, std::min(r.width, r.height) / 2);
        case Shape::Kind::capsule: return std::min(r.width, r.height) / 2;
        default: return 0;
    }
}

// Needs the stops in rising order of location. Values of t outside them take the nearest end's
// colour.
Color colorAt(const Gradient& g, double t) {
    if (g.stops.empty()) return Color::clear();
    if (t <= g.stops.front().location) return g.stops.front().color;
    for (std::size_t i = 1; i < g.stops.size(); ++i) {
        const Gradient::Stop& a = g.stops[i - 1];
        const Gradient::Stop& b = g.stops[i];
        if (t <= b.location) {
            const double span = b.location - a.location;
            const double f = span > 0 ? (t - a.location) / span : 1;
            // Interpolate premultiplied, as Cairo does, so clear ends do not darken.
            const double alpha = a.color.a + (b.color.a - a.color.a) * f;
            if (!(alpha > 0)) return Color::clear();
            // Mixes colour times alpha, then divides the alpha out again. Halfway from opaque
            // white to clear black, alpha is 0.5 and each channel is (1 + (0 - 1) * 0.5) / 0.5 =
            // 1, so the colour stays white.
            const auto mix = [&](double ca, double cb) {
                return (ca * a.color.a + (cb * b.color.a - ca * a.color.a) * f) / alpha;
            };
            return {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), alpha};
        }
    }
    return g.stops.back().color;
}

// The angular gradient as thin wedges about the centre, each a little wider than its share
// so that no seam shows between neighbours.
void fillAngular(Canvas& canvas, const Paint& paint, Rect bounds) {
    const Point c = paint.center.in(bounds);
    double reach = 0;
    // The farthest corner sets the length of the wedges, so they cover the bounds even when the
    // centre is off to one side.
    for (Point corner : {Point{bounds.x, bounds.y}, Point{bounds.maxX(), bounds.y}, Point{bounds.x, bounds.maxY()},
                         Point{bounds.maxX(), bounds.maxY()}}) {
        reach = std::max(reach, std::hypot(corner.x - c.x, corner.y - c.y));
    }
    reach += 2;
    constexpr int kWedges = 256;
    const double step = 2 * std::numbers::pi / kWedges;
    for (int i = 0; i < kWedges; ++i) {
        const double a0 = paint.startAngle + step * i;
        const double a1 = a0 + step * 1.6;
        Path wedge;
        wedge.addPolygon({c, {c.x + reach * std::cos(a0), c.y + reach * std::sin(a0)},
                          {c.x + reach * std::cos(a1), c.y + reach * std::sin(a1)}});
        canvas.setFillColor(colorAt(paint.gradient, (i + 0.5) / kWedges));
        canvas.fill(wedge);
    }
}

Path polygonPath(const std::vector<Point>& points, bool reversed) {
    Path p;
    if (points.empty()) return p;
    if (!reversed) {
        p.addPolygon(points);
    } else {
        std::vector<Point> r(points.rbegin(), points.rend());
        p.addPolygon(r);
    }
    return p;
}

}  // namespace

Path Shape::path(Rect r) const {
    Path p;
    // Written as negations so that a NaN side is refused too, not just zero and negative ones.
    if (!(r.width > 0) || !(r.height > 0)) return p;
    switch (kind) {
        case Kind::rect: p.addRect(r); break;
        case Kind::roundedRect:
        case Kind::capsule: p.addRoundedRect(r, cornerRadiusFor(*this, r)); break;
        case Kind::circle: p.addEllipse(largestCentredSquare(r)); break;
        case Kind::ellipse: p.addEllipse(r); break;
    }
    return p;
}

void hashContent(ContentHasher& h, const Gradient& g) {
    h.add(std::uint64_t(g.stops.size()));
    for (const Gradient::Stop& s : g.stops) h.add(s.location).add(s.color);
}
void hashContent(ContentHasher& h, const Paint& p) {
    h.add(p.kind).add(p.color);
    // A solid paint is drawn without its gradient fields, so they must not change its hash.
    if (p.kind == Paint::Kind::color) return;
    h.add(p.gradient).add(p.start.x).add(p.start.y).add(p.end.x).add(p.end.y).add(p.center.x).add(p.center.y);
    h.add(p.startRadius).add(p.endRadius).add(p.startAngle);
}
void hashContent(ContentHasher& h, const Shape& s) { h.add(s.kind).add(s.cornerRadius); }
double shadowReach(const std::vector<Shadow>& shadows) {
    double reach = 0;
    for (const Shadow& s : shadows) {
        // The largest single reach counts, not the sum: without offsets, radius 14 gives 22 and
        // radius 38 gives 58, so the pair gives 58.
        reach = std::max(reach, 1.5 * s.radius + std::max(std::abs(s.offset.x), std::abs(s.offset.y)) + 1);
    }
    return reach;
}

void hashContent(ContentHasher& h, const Shadow& s) { h.add(s.color).add(s.radius).add(s.offset); }
void hashContent(ContentHasher& h, const ShapeStyle& s) { h.add(s.fill).add(s.rim).add(s.rimWidth); }
void hashContent(ContentHasher& h, const TextStyle& s) {
    h.add(s.font.face).add(s.font.size).add(s.kerning).add(s.tabularDigits);
}

namespace painting {

void beginWindowSpace(Canvas& canvas, double scale, Point origin) {
    // The last call acts on a point first. At scale 2, with origin (10, 20) and a canvas 600
    // pixels high, window point (15, 30) becomes (5, 10), then (10, -20), then (10, 580), which is
    // 20 pixels below the top.
    canvas.translate(0, canvas.pixelHeight());
    canvas.scale(scale, -scale);
    canvas.translate(-origin.x, -origin.y);
}

void fillPath(Canvas& canvas, const Path& path, Rect bounds, const Paint& paint) {
    if (path.empty()) return;
    if (paint.kind == Paint::Kind::color) {
        canvas.setFillColor(paint.color);
        canvas.fill(path);
        return;
    }
    canvas.save();
    canvas.clearShadow();
    canvas.clip(path);
    switch (paint.kind) {
        case Paint::Kind::linear:
            canvas.drawLinearGradient(paint.gradient, paint.start.in(bounds), paint.end.in(bounds), GradientExtend::both());
            break;
        case Paint::Kind::radial: {
            const Point c = paint.center.in(bounds);
            canvas.drawRadialGradient(paint.gradient, c, paint.startRadius, c, paint.endRadius, GradientExtend::both());
            break;
        }
        case Paint::Kind::angular: fillAngular(canvas, paint, bounds); break;
        case Paint::Kind::color: break;
    }
    canvas.restore();
}

std::vector<Point> outline(const Shape& shape, Rect r) {
    std::vector<Point> points;
    if (!(r.width > 0) || !(r.height > 0)) return points;
    constexpr int kArcSteps = 12;
    const auto arc = [&](Point c, double rx, double ry, double from, double to, int steps) {
        for (int i = 0; i <= steps; ++i) {
            const double a = from + (to - from) * i / steps;
            points.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
        }
    };
    const double pi = std::numbers::pi;
    switch (shape.kind) {
        case Shape::Kind::rect:
            points = {{r.x, r.y}, {r.maxX(), r.y}, {r.maxX(), r.maxY()}, {r.x, r.maxY()}};
            break;
        case Shape::Kind::circle:
        case Shape::Kind::ellipse: {
            const Rect e = shape.kind == Shape::Kind::circle ? largestCentredSquare(r) : r;
            arc({e.midX(), e.midY()}, e.width / 2, e.height / 2, -pi, pi, 4 * kArcSteps * 2);
            // Angles -pi and pi give the same point, so the last of the 97 is dropped.
            points.pop_back();
            break;
        }
        case Shape::Kind::roundedRect:
        case Shape::Kind::capsule: {
            const double k = cornerRadiusFor(shape, r);
            // Clockwise on screen (y down): top-left corner, top-right, bottom-right, bottom-left.
            arc({r.x + k, r.y + k}, k, k, pi, 1.5 * pi, kArcSteps);
            arc({r.maxX() - k, r.y + k}, k, k, 1.5 * pi, 2 * pi, kArcSteps);
            arc({r.maxX() - k, r.maxY() - k}, k, k, 0, 0.5 * pi, kArcSteps);
            arc({r.x + k, r.maxY() - k}, k, k, 0.5 * pi, pi, kArcSteps);
            break;
        }
    }
    return points;
}

void strokeRim(Canvas& canvas, const Shape& shape, Rect rect, const Paint& paint, double width) {
    if (!(width > 0)) return;
    if (paint.kind == Paint::Kind::color) {
        canvas.setStrokeColor(paint.color);
        canvas.setLineWidth(width);
        // A stroke lies half on each side of its path, so the inset keeps its outer edge on rect.
        canvas.stroke(shape.path(rect.insetBy(width / 2, width / 2)));
        return;
    }
    // A gradient rim: the gradient painted through a ring (the outline and the inset outline
    // turning the other way, so the non-zero rule leaves the hole open).
    Path ring = polygonPath(outline(shape, rect), false);
    // Once width reaches half the shorter side nothing is left inside, the inner outline is empty
    // and the gradient fills the whole shape.
    const Path inner = polygonPath(outline(shape, rect.insetBy(width, width)), true);
    for (const Path::Element& e : inner.elements()) {
        if (e.op == Path::Op::move) ring.moveTo(e.p[0]);
        else if (e.op == Path::Op::line) ring.lineTo(e.p[0]);
        else if (e.op == Path::Op::close) ring.close();
    }
    fillPath(canvas, ring, rect, paint);
}

void castShadow(Canvas& canvas, const Shadow& shadow, const Path& path, double alpha, double strokeWidth) {
    if (!(shadow.color.a > 0) || !(shadow.radius >= 0) || !(alpha > 0)) return;
    const Transform t = canvas.currentTransform();
    // Subtracting the transformed origin cancels the translation and leaves just the scaled and
    // turned offset. At scale 2 in window space, offset (0, 4) becomes (0, -8) and radius 10
    // becomes 20. The single factor for the radius assumes equal scaling in x and y.
    const Point home = t.apply({0, 0});
    const Point moved = t.apply({shadow.offset.x, shadow.offset.y});
    canvas.save();
    canvas.setShadow({moved.x - home.x, moved.y - home.y}, shadow.radius * std::hypot(t.a, t.b), shadow.color);
    if (strokeWidth > 0) {
        canvas.setLineWidth(strokeWidth);
        canvas.strokeShadow(path, alpha);
    } else {
        canvas.fillShadow(path, alpha);
    }
    canvas.restore();
}

void drawTextBlock(Canvas& canvas, const TextBlock& block, Point at, const Paint& paint,
                   const std::vector<Shadow>& shadows) {
    if (block.empty()) return;
    canvas.save();
    // The block's outline is measured from its own top-left corner, so the move must come before
    // the shadows and the fill.
    canvas.translate(at.x, at.y);
    const double alpha = paint.representative().a;
    for (const Shadow& s : shadows) castShadow(canvas, s, block.outline, alpha);
    fillPath(canvas, block.outline, {0, 0, block.width, block.height}, paint);
    canvas.restore();
}

void drawBitmap(Canvas& canvas, const Bitmap& bitmap, Rect rect) {
    if (bitmap.empty() || !(rect.width > 0) || !(rect.height > 0)) return;
    canvas.save();
    // Turns the y axis back about the bottom edge of rect, so that 0 is its bottom and rect.height
    // its top; without this the picture would come out upside down.
    canvas.translate(0, rect.y + rect.height);
    canvas.scale(1, -1);
    canvas.drawBitmap(bitmap, {rect.x, 0, rect.width, rect.height});
    canvas.restore();
}

Bitmap withOpacity(const Bitmap& bitmap, double opacity) {
    if (bitmap.empty()) return bitmap;
    // Counting in 256ths lets a shift do the division, and opacity 1 changes nothing: 255 * 256 >>
    // 8 is 255. At 0.5, a is 128 and a byte of 200 becomes 100.
    const int a = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    std::vector<std::uint8_t> pixels(bitmap.data(), bitmap.data() + bitmap.byteCount());
    // Premultiplied pixels scale as a whole: every channel by the same factor.
    for (std::uint8_t& byte : pixels) byte = std::uint8_t((byte * a) >> 8);
    return Bitmap(bitmap.width(), bitmap.height(), bitmap.stride(), std::move(pixels));
}

}  // namespace painting

}  // namespace qv::view
