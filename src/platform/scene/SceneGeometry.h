#pragma once

#include "platform/canvas/Geometry.h"

namespace qv {

// A width and a height in points.
struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// a ∘ b: first b, then a.
inline Transform compose(const Transform& a, const Transform& b) {
    return {a.a * b.a + a.c * b.b,   a.b * b.a + a.d * b.b,   a.a * b.c + a.c * b.d,
            a.b * b.c + a.d * b.d,   a.a * b.tx + a.c * b.ty + a.tx, a.b * b.tx + a.d * b.ty + a.ty};
}

// The inverse map; the identity when the transform collapses the plane (a node scaled to 0
// has no inside to map back into).
inline Transform inverted(const Transform& t) {
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !(det == det)) return {};
    const double a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
    return {a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

}  // namespace qv
