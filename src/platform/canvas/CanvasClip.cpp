/*
 * Narrows Cairo's clip by paths and rectangles, and gives the gradient code a half-plane clip and
 * the distance it must span.
 */
#include "platform/canvas/Canvas.h"

#include "platform/canvas/internal/CanvasImpl.h"

namespace qv {

void Canvas::clip(const Path& path) {
    cairo_t* cr = impl_->cr;
    if (impl_->st.singular) {
        cairo_new_path(cr);
        cairo_clip(cr);
        return;
    }
    appendPath(cr, path);
    cairo_clip(cr);
}

void Canvas::clipToRect(Rect r) {
    Path p;
    p.addRect(r);
    clip(p);
}

// Keeps the side of the line through `at` that the unit vector `dir` points to: `at` (0, 0), `dir`
// (1, 0) and `reach` 10 keep x from 0 to 20 and y from -10 to 10.
void Canvas::Impl::clipHalfPlane(Point at, Point dir, double reach) {
    const Point n{-dir.y, dir.x};
    const double L = reach;
    cairo_new_path(cr);
    cairo_move_to(cr, at.x + n.x * L, at.y + n.y * L);
    cairo_line_to(cr, at.x - n.x * L, at.y - n.y * L);
    cairo_line_to(cr, at.x - n.x * L + dir.x * 2 * L, at.y - n.y * L + dir.y * 2 * L);
    cairo_line_to(cr, at.x + n.x * L + dir.x * 2 * L, at.y + n.y * L + dir.y * 2 * L);
    cairo_close_path(cr);
    cairo_clip(cr);
}

double Canvas::Impl::reachFrom(Point p) {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    double r = 0;
    for (double x : {x0, x1}) {
        for (double y : {y0, y1}) r = std::max(r, std::hypot(x - p.x, y - p.y));
    }
    return r + 1;
}

}  // namespace qv
