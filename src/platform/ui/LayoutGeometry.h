#pragma once

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/canvas/Geometry.h"

namespace qv::view {

// The interface layer measures in window points with the origin at the window's top-left
// corner and y growing downward (the canvas layer's Point and Rect, read that way).
using qv::Point;
using qv::Rect;

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
    static constexpr EdgeInsets horizontal(double v) { return {0, v, 0, v}; }
    static constexpr EdgeInsets vertical(double v) { return {v, 0, v, 0}; }
    static constexpr EdgeInsets symmetric(double h, double v) { return {v, h, v, h}; }
    double width() const { return leading + trailing; }
    double height() const { return top + bottom; }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

enum class HAlign { leading, center, trailing };
enum class VAlign { top, center, bottom };

struct Alignment {
    HAlign h = HAlign::center;
    VAlign v = VAlign::center;

    static constexpr Alignment center() { return {}; }
    static constexpr Alignment leading() { return {HAlign::leading, VAlign::center}; }
    static constexpr Alignment trailing() { return {HAlign::trailing, VAlign::center}; }
    static constexpr Alignment top() { return {HAlign::center, VAlign::top}; }
    static constexpr Alignment bottom() { return {HAlign::center, VAlign::bottom}; }
    static constexpr Alignment topLeading() { return {HAlign::leading, VAlign::top}; }
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

// What a parent offers a child: a width and a height, each possibly unspecified (the child
// answers with its ideal size along that axis) or infinite (the child may be as large as
// it likes).
struct Proposal {
    std::optional<double> width;
    std::optional<double> height;

    static Proposal of(Size s) { return {s.width, s.height}; }
    static Proposal unspecified() { return {}; }
    friend bool operator==(const Proposal&, const Proposal&) = default;
};

// Where a child of `size` sits inside `bounds` under `alignment`.
inline Rect alignIn(Rect bounds, Size size, Alignment alignment) {
    const double x = alignment.h == HAlign::leading    ? bounds.x
                     : alignment.h == HAlign::trailing ? bounds.x + bounds.width - size.width
                                                       : bounds.x + (bounds.width - size.width) / 2;
    const double y = alignment.v == VAlign::top      ? bounds.y
                     : alignment.v == VAlign::bottom ? bounds.y + bounds.height - size.height
                                                     : bounds.y + (bounds.height - size.height) / 2;
    return {x, y, size.width, size.height};
}

inline bool contains(Rect r, Point p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

inline Rect intersection(Rect a, Rect b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (!(x1 > x0) || !(y1 > y0)) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the two share some area (touching edges do not).
inline bool overlaps(Rect a, Rect b) {
    const Rect i = intersection(a, b);
    return i.width > 0 && i.height > 0;
}

inline Rect unionRect(Rect a, Rect b) {
    if (!(a.width > 0) || !(a.height > 0)) return b;
    if (!(b.width > 0) || !(b.height > 0)) return a;
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

}  // namespace qv::view
