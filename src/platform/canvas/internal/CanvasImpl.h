#pragma once

// The inside of a canvas, shared by the files that draw with it: Canvas.cpp (making one,
// paths, bitmaps, the finished picture), CanvasState.cpp (the state stack and transforms),
// CanvasShadow.cpp, CanvasClip.cpp, CanvasGradient.cpp with ConcentricGradient.cpp,
// CanvasText.cpp and CanvasLayer.cpp. Only the canvas library (and its tests) can include
// it, internal/ being left out of the library's public include root: Cairo and Pango stay
// inside the platform layer.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/PixelMemory.h"
#include "platform/canvas/ShadowMaskCache.h"

namespace qv {

inline bool finite(double v) { return std::isfinite(v); }
inline bool finite(Point p) { return finite(p.x) && finite(p.y); }
inline bool finite(const Color& c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }

inline double unit(double v) { return std::clamp(v, 0.0, 1.0); }

inline bool invertible(const Transform& t) {
    if (!finite(t.a) || !finite(t.b) || !finite(t.c) || !finite(t.d) || !finite(t.tx) || !finite(t.ty)) return false;
    const double det = t.a * t.d - t.b * t.c;
    return std::abs(det) > 1e-12;
}

// The path as Cairo's current path (replacing the one there).
void appendPath(cairo_t* cr, const Path& path);

// A device-space box in whole pixels (y down, as Cairo's surface has it).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelBox grow(int r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
};

// The device box (Cairo's y-down pixels) covering a user-space box under the current matrix.
PixelBox deviceBox(cairo_t* cr, double ux0, double uy0, double ux1, double uy1);

struct Canvas::Impl {
    struct State {
        Transform ctm;
        bool singular = false;
        Color fill = Color::black();
        Color stroke = Color::black();
        double lineWidth = 1;
        LineCap cap = LineCap::butt;
        LineJoin join = LineJoin::miter;
        bool shadow = false;
        Point shadowOffset;
        double shadowBlur = 0;
        Color shadowColor;
        double shadowEdgeFade = 0;
    };

    PixelMemory pixels;  // the surface draws straight into these
    int stride = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    State st;
    std::vector<State> stack;
    std::vector<std::size_t> layerDepths;  // stack size inside each open layer
    ShadowMaskCache* shadowMasks = nullptr;  // where shadow masks are kept, if anywhere

    ~Impl() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }

    void applyTransform() {
        st.singular = !invertible(st.ctm);
        if (st.singular) return;
        cairo_matrix_t m;
        cairo_matrix_init(&m, st.ctm.a, -st.ctm.b, st.ctm.c, -st.ctm.d, st.ctm.tx, double(height) - st.ctm.ty);
        cairo_set_matrix(cr, &m);
    }

    void applyLine() {
        cairo_set_line_width(cr, st.lineWidth);
        cairo_set_line_cap(cr, st.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                               : st.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, st.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                : st.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
    }

    bool shadowActive() const { return st.shadow && st.shadowColor.a > 0; }


    // Paints the shadow of the path now current in `cr` (kept for the caller), the shape's
    // coverage times `alpha`, blurred in a box no bigger than the shape's reach and the
    // visible clip (CanvasShadow.cpp).
    void paintShadow(bool stroke, double alpha);
    // Draws the shadow mask of the path now current in `cr` into `mask`, whose top-left pixel
    // is device pixel (box.x0, box.y0), and blurs it. False when Cairo could not.
    bool drawShadowMask(cairo_surface_t* mask, const PixelBox& box, bool stroke, double alpha, double sigma);
    // The shadow mask over `box` of the path now current, from the kept ones or made and
    // kept; none when it is not to be kept (too large, or a number that is not finite).
    std::shared_ptr<const ShadowMaskCache::Mask> keptShadowMask(const PixelBox& box, bool stroke, double alpha,
                                                                double sigma);
    // Scales a shadow mask whose top-left pixel lands on device pixel (x0, y0) by a smooth
    // ramp from 0 on the canvas's outermost pixels to 1 at `shadowEdgeFade` pixels inside,
    // across and up separately so that the corners round off too.
    void fadeAtEdges(std::uint8_t* mask, int maskWidth, int maskHeight, int maskStride, int x0, int y0) const;

    void paintPath(const Path& path, bool stroke) {
        const Color& c = stroke ? st.stroke : st.fill;
        if (st.singular || path.empty() || !(c.a > 0)) return;
        if (stroke && !(st.lineWidth > 0)) return;
        appendPath(cr, path);
        paintCurrentPath(stroke, c);
    }

    void paintCurrentPath(bool stroke, const Color& c) {
        if (shadowActive()) paintShadow(stroke, c.a);
        cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
        if (stroke) {
            applyLine();
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }

    // Keeps only the side of the line through `at` (normal `dir`) that `dir` points into
    // (CanvasClip.cpp).
    void clipHalfPlane(Point at, Point dir, double reach);
    // Distance from p to the farthest corner of the clip's user-space box, plus a margin.
    double reachFrom(Point p);

    // Adds the gradient's usable stops; false when none is (CanvasGradient.cpp).
    bool addStops(cairo_pattern_t* pattern, const Gradient& g);
};

// A radial gradient about one centre, computed per device pixel and painted through the
// clip; false when it cannot be (the caller then lets Cairo draw it). ConcentricGradient.cpp.
bool drawConcentricGradient(Canvas::Impl& im, const Gradient& g, Point c, double r0, double r1, GradientExtend extend);

}  // namespace qv
