#pragma once

#include <vector>

#include "platform/canvas/Geometry.h"

namespace qv {

// A path in user space, recorded as a list of elements and replayed by the canvas at fill,
// stroke or clip time under the transform current then. Elements with a coordinate that is
// not finite are dropped, and so are lines and curves without a current point, so a broken
// shape draws less rather than putting the canvas into an error state.
class Path {
public:
    enum class Op { move, line, cubic, close };
    struct Element {
        Op op;
        Point p[3];  // cubic: control 1, control 2, end point; move/line: p[0]
    };

    void moveTo(Point p);
    void lineTo(Point p);
    // Quadratic curve to `to` with one control point (stored as the equivalent cubic).
    void quadCurveTo(Point to, Point control);
    void cubicCurveTo(Point to, Point control1, Point control2);
    // Circular arc about `centre`; angles in radians measured from +x toward +y. Counter-clockwise
    // sweeps from start to end through increasing angles, clockwise through decreasing ones.
    // With a current point, a line joins it to the arc's start; otherwise the arc starts a subpath.
    void addArc(Point centre, double radius, double startAngle, double endAngle, bool clockwise);
    void close();

    // Closed subpaths, each its own figure, all turning counter-clockwise so that unions
    // of them fill solid under the non-zero rule.
    void addRect(Rect r);
    void addEllipse(Rect r);                      // inscribed in r
    void addRoundedRect(Rect r, double radius);   // corner radius capped at half of each side
    void addRoundedRect(Rect r, double radiusX, double radiusY);
    void addPolygon(const std::vector<Point>& points);  // move, lines, close
    void addLine(Point from, Point to);                  // an open two-point subpath

    // Room for `count` more elements (a text's outline, whose length is known before it is built).
    void reserveMore(std::size_t count) { elements_.reserve(elements_.size() + count); }

    bool empty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // Bounding box of every point and control point; all zeros when empty.
    Rect controlBounds() const;

private:
    std::vector<Element> elements_;
    bool hasCurrent_ = false;
    Point current_;
    Point subpathStart_;
};

}  // namespace qv
