#include "platform/canvas/Canvas.h"

#include "platform/canvas/internal/CanvasImpl.h"

namespace qv {

void Canvas::beginLayer() {
    save();
    cairo_push_group(impl_->cr);
    impl_->layerDepths.push_back(impl_->stack.size());
}

void Canvas::endLayer(double opacity) {
    if (impl_->layerDepths.empty()) return;
    // States saved inside the layer and left open are closed with it.
    while (impl_->stack.size() > impl_->layerDepths.back()) restore();
    impl_->layerDepths.pop_back();
    cairo_t* cr = impl_->cr;
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, finite(opacity) ? unit(opacity) : 0.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    restore();
}

}  // namespace qv
