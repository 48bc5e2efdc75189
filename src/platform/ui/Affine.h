#pragma once

#include "platform/ui/LayoutGeometry.h"

namespace qv::view {

// x -> a x + t: the uniform scales and moves the renderer applies to a picture.
struct Affine {
    double a = 1, tx = 0, ty = 0;

    static Affine scaleAbout(Point c, double s) { return {s, c.x - s * c.x, c.y - s * c.y}; }
    static Affine move(Point by) { return {1, by.x, by.y}; }
    // This after `inner`.
    Affine then(const Affine& inner) const { return {a * inner.a, a * inner.tx + tx, a * inner.ty + ty}; }
    Rect apply(Rect r) const { return {a * r.x + tx, a * r.y + ty, a * r.width, a * r.height}; }
    Rect invert(Rect r) const { return {(r.x - tx) / a, (r.y - ty) / a, r.width / a, r.height / a}; }
};

}  // namespace qv::view
