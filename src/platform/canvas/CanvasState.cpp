/*
 * Keeps the canvas's own state and Cairo's in step: save and restore push and pop both stacks
 * together, and each transform method edits the stored matrix, then hands it on through
 * applyTransform. Paint settings are just stored here.
 */
#include "platform/canvas/Canvas.h"

#include "platform/canvas/internal/CanvasImpl.h"

namespace qv {

// The state stack: saved states, the transform and the paint settings.

void Canvas::save() {
    impl_->stack.push_back(impl_->st);
    cairo_save(impl_->cr);
}

void Canvas::restore() {
    if (impl_->stack.empty()) return;
    // The recorded depth already counts beginLayer's own save: one save and then a layer give size
    // 2 and depth 2, so this restore is ignored until endLayer has popped the depth.
    if (!impl_->layerDepths.empty() && impl_->stack.size() <= impl_->layerDepths.back()) return;  // endLayer's
    impl_->st = impl_->stack.back();
    impl_->stack.pop_back();
    cairo_restore(impl_->cr);
    impl_->applyTransform();
}

void Canvas::scale(double sx, double sy) {
    Transform& t = impl_->st.ctm;
    t.a *= sx;
    t.b *= sx;
    t.c *= sy;
    t.d *= sy;
    impl_->applyTransform();
}

void Canvas::translate(double dx, double dy) {
    Transform& t = impl_->st.ctm;
    // The move is measured in current user units: after scale(2, 2), translate(10, 0) adds 20 to
    // tx.
    t.tx += t.a * dx + t.c * dy;
    t.ty += t.b * dx + t.d * dy;
    impl_->applyTransform();
}

void Canvas::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    concat({cs, sn, -sn, cs, 0, 0});
}

void Canvas::concat(const Transform& m) {
    // A copy, since `r` overwrites the state while later lines still need the old values. Points
    // go through `m` first, then the old transform.
    const Transform t = impl_->st.ctm;
    Transform& r = impl_->st.ctm;
    r.a = m.a * t.a + m.b * t.c;
    r.b = m.a * t.b + m.b * t.d;
    r.c = m.c * t.a + m.d * t.c;
    r.d = m.c * t.b + m.d * t.d;
    r.tx = m.tx * t.a + m.ty * t.c + t.tx;
    r.ty = m.tx * t.b + m.ty * t.d + t.ty;
    impl_->applyTransform();
}

Transform Canvas::currentTransform() const { return impl_->st.ctm; }

void Canvas::setFillColor(Color c) {
    if (finite(c)) impl_->st.fill = c;
}
void Canvas::setStrokeColor(Color c) {
    if (finite(c)) impl_->st.stroke = c;
}
void Canvas::setLineWidth(double width) {
    if (finite(width) && width >= 0) impl_->st.lineWidth = width;
}
void Canvas::setLineCap(LineCap cap) { impl_->st.cap = cap; }
void Canvas::setLineJoin(LineJoin join) { impl_->st.join = join; }

}  // namespace qv
