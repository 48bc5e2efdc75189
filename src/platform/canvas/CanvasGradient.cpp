/*
 * Paints linear and radial gradients through the current clip as Cairo patterns, offering growing
 * concentric circles to drawConcentricGradient first. Both methods check their geometry, fill the
 * pattern through addStops, and put the extra clips and the paint between cairo_save and
 * cairo_restore so that the caller's clip survives. Where just one end extends, the pattern is
 * padded at both and the unwanted side clipped off.
 */
#include "platform/canvas/Canvas.h"

#include "platform/canvas/internal/CanvasImpl.h"

namespace qv {

void Canvas::drawLinearGradient(const Gradient& g, Point start, Point end, GradientExtend extend) {
    if (impl_->st.singular || !finite(start) || !finite(end)) return;
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double len = std::hypot(dx, dy);
    // `dir` divides by the length, so coincident points, or points so far apart that it overflows,
    // paint nothing.
    if (!(len > 0) || !finite(len)) return;
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS || !impl_->addStops(pattern, g) ||
        cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_save(cr);
    const Point dir{dx / len, dy / len};
    if (extend.beforeStart != extend.afterEnd) {
        const double reach = std::max(impl_->reachFrom(start), impl_->reachFrom(end));
        if (!extend.beforeStart) impl_->clipHalfPlane(start, dir, reach);
        // The reversed direction keeps what lies before the end: for a gradient from x = 0 to x =
        // 10, everything up to x = 10 stays.
        if (!extend.afterEnd) impl_->clipHalfPlane(end, {-dir.x, -dir.y}, reach);
    }
    cairo_pattern_set_extend(pattern, extend.beforeStart || extend.afterEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void Canvas::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, GradientExtend extend) {
    if (impl_->st.singular || !finite(c0) || !finite(c1) || !finite(r0) || !finite(r1)) return;
    if (r0 < 0 || r1 < 0 || (r0 == r1 && c0.x == c1.x && c0.y == c1.y)) return;
    // False means the image for this shortcut could not be made, and Cairo's general pattern takes
    // over; true also covers cases with nothing to paint.
    if (c0.x == c1.x && c0.y == c1.y && r1 > r0 && drawConcentricGradient(*impl_, g, c0, r0, r1, extend)) return;
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* pattern = cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1);
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS || !impl_->addStops(pattern, g) ||
        cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_save(cr);
    if (extend.beforeStart != extend.afterEnd) {
        // Cairo extends both ends or neither; the missing end is clipped away. Exact for
        // gradients between nested circles, which is how the game uses them.
        if (!extend.beforeStart && r0 > 0) {
            const double reach = impl_->reachFrom(c0);
            cairo_new_path(cr);
            cairo_rectangle(cr, c0.x - reach, c0.y - reach, 2 * reach, 2 * reach);
            // Without a new sub-path a line would join the rectangle to the arc. Under the
            // even-odd rule points in the circle lie inside both shapes and drop out, leaving a
            // hole of radius r0.
            cairo_new_sub_path(cr);
            cairo_arc(cr, c0.x, c0.y, r0, 0, 2 * M_PI);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        if (!extend.afterEnd) {
            cairo_new_path(cr);
            cairo_arc(cr, c1.x, c1.y, r1, 0, 2 * M_PI);
            cairo_clip(cr);
        }
    }
    cairo_pattern_set_extend(pattern, extend.beforeStart || extend.afterEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

bool Canvas::Impl::addStops(cairo_pattern_t* pattern, const Gradient& g) {
    int added = 0;
    for (const auto& s : g.stops) {
        if (!finite(s.location) || !finite(s.color)) continue;
        cairo_pattern_add_color_stop_rgba(pattern, unit(s.location), unit(s.color.r), unit(s.color.g),
                                          unit(s.color.b), unit(s.color.a));
        ++added;
    }
    // False when there are no stops or each was skipped as not finite; the callers then paint
    // nothing.
    return added > 0;
}

}  // namespace qv
