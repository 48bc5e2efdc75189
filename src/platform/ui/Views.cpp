/*
 * Builds view trees from chained modifiers and builder functions. Layout modifiers put a new node
 * around the current view, while effects, environment and accessibility modifiers normally write
 * into the view itself through `modified`. Because handles share their view, such a write shows
 * through every copy of the handle. An effect that would clash with one already set first gets a
 * neutral frame around the view, so the order of calls matters. The container functions move their
 * children and settings into the matching layout node.
 */
#include "platform/ui/Views.h"

#include "platform/ui/Controls.h"
#include "platform/ui/internal/LayoutViews.h"

namespace qv::view {

using namespace detail;

// Each default handle gets an `EmptyView` of its own, so modifying one empty view doesn't change
// another, and `modified` has a view to dereference.
AnyView::AnyView() : view_(std::make_shared<EmptyView>()) {}

// Const covers only the handle: the shared view is changed in place. `change` runs before this
// returns, which is why callers may capture their parameters by reference and move from them.
AnyView AnyView::modified(const std::function<void(View&)>& change) const {
    change(*view_);
    return *this;
}

AnyView AnyView::padding(EdgeInsets insets) const { return AnyView(std::make_shared<PaddingView>(*this, insets)); }

// Splits a mixed spec into two nested frames. With width 100 and maxHeight 50, the inner frame
// fixes the width and the outer one applies the maximum.
AnyView AnyView::frame(const FrameSpec& spec) const {
    // These tests ask whether a side is set, not what it holds, so a width of 0 still counts as
    // fixed.
    const bool flexible = spec.minWidth || spec.maxWidth || spec.minHeight || spec.maxHeight;
    const bool fixed = spec.width || spec.height;
    AnyView v = *this;
    if (fixed) {
        v = AnyView(std::make_shared<FrameView>(v, FrameSpec{.width = spec.width, .height = spec.height,
                                                             .alignment = spec.alignment}));
    }
    // `!fixed` keeps a spec with no sides at all producing one frame, which carries the alignment.
    if (flexible || !fixed) {
        FrameSpec flex = spec;
        // The inner frame already holds the fixed sides; the outer one carries only limits and
        // alignment.
        flex.width.reset();
        flex.height.reset();
        v = AnyView(std::make_shared<FrameView>(v, flex));
    }
    return v;
}

AnyView AnyView::aspectRatio(double ratio) const { return AnyView(std::make_shared<AspectRatioView>(*this, ratio)); }
AnyView AnyView::fixedSize(bool horizontal, bool vertical) const {
    return AnyView(std::make_shared<FixedSizeView>(*this, horizontal, vertical));
}
AnyView AnyView::background(AnyView behind, Alignment alignment) const {
    // The last argument picks the drawing order: false puts the decoration behind this view, true
    // in front.
    return AnyView(std::make_shared<DecoratedView>(*this, std::move(behind), alignment, false));
}
AnyView AnyView::overlay(AnyView front, Alignment alignment) const {
    return AnyView(std::make_shared<DecoratedView>(*this, std::move(front), alignment, true));
}

// An effect already set on a view goes on a new wrapper around it, so that effects compose
// in the order they were written.
AnyView AnyView::opacity(double value) const {
    // 1 means unset. In `opacity(0.5).opacity(0.8)` the 0.5 stays on the inner view and the 0.8
    // lands on the wrapper, whose own opacity is still unset, so the recursion ends after one
    // step.
    if (view_->opacity != 1) return AnyView(std::make_shared<FrameView>(*this, FrameSpec{})).opacity(value);
    return modified([&](View& v) { v.opacity = value; });
}
AnyView AnyView::scaleEffect(double value) const {
    // Opacity is checked too because a view applies its scale before its opacity; a scale written
    // after a fade must therefore sit outside it. The reverse order, scale then opacity, fits on
    // one view.
    if (view_->scale != 1 || view_->opacity != 1) {
        return AnyView(std::make_shared<FrameView>(*this, FrameSpec{})).scaleEffect(value);
    }
    return modified([&](View& v) { v.scale = value; });
}
AnyView AnyView::offset(Point by) const {
    if (view_->offset.x != 0 || view_->offset.y != 0) {
        return AnyView(std::make_shared<FrameView>(*this, FrameSpec{})).offset(by);
    }
    return modified([&](View& v) { v.offset = by; });
}
AnyView AnyView::ownLayer() const {
    return modified([](View& v) { v.ownLayer = true; });
}
AnyView AnyView::shadow(Color color, double radius, Point offset) const {
    // Earlier shadows don't force a wrapper: they collect in the list on the same view. A clip
    // does, so a shadow written after it belongs to the node outside the clip.
    if (view_->scale != 1 || view_->opacity != 1 || view_->clipShape) {
        return AnyView(std::make_shared<FrameView>(*this, FrameSpec{})).shadow(color, radius, offset);
    }
    return modified([&](View& v) { v.shadows.push_back({color, radius, offset}); });
}
AnyView AnyView::clipShape(Shape shape) const {
    // Shadows already present move the clip to a wrapper, which leaves them inside the clipped
    // content.
    if (view_->clipShape || !view_->shadows.empty() || view_->scale != 1 || view_->opacity != 1) {
        return AnyView(std::make_shared<FrameView>(*this, FrameSpec{})).clipShape(shape);
    }
    return modified([&](View& v) { v.clipShape = shape; });
}
// Hiding is sticky: `hidden(false)` after `hidden(true)` leaves the view hidden.
AnyView AnyView::hidden(bool isHidden) const { return modified([&](View& v) { v.hidden = v.hidden || isHidden; }); }
AnyView AnyView::allowsHitTesting(bool allowed) const {
    // Likewise, once hit testing is refused, a later `true` can't restore it.
    return modified([&](View& v) { v.hitTesting = v.hitTesting && allowed; });
}

AnyView AnyView::font(Font font) const {
    // The first call wins, as the innermost modifier would: `font(a).font(b)` keeps `a`. Colour
    // and kerning follow the same rule.
    return modified([&](View& v) { if (!v.environmentChange.font) v.environmentChange.font = font; });
}
AnyView AnyView::foreground(Color color) const {
    return modified([&](View& v) { if (!v.environmentChange.foreground) v.environmentChange.foreground = color; });
}
AnyView AnyView::kerning(double points) const {
    return modified([&](View& v) { if (!v.environmentChange.kerning) v.environmentChange.kerning = points; });
}
AnyView AnyView::disabled(bool isDisabled) const {
    // Disabling accumulates, so `disabled(false)` never undoes an earlier `disabled(true)`.
    return modified([&](View& v) { v.environmentChange.disable = v.environmentChange.disable || isDisabled; });
}

AnyView AnyView::id(std::string identifier) const {
    // Unlike the environment values, a later call replaces the earlier identifier; label, role,
    // value and selection behave the same way.
    return modified([&](View& v) { v.accessibility.identifier = std::move(identifier); });
}
AnyView AnyView::label(std::string text) const {
    return modified([&](View& v) { v.accessibility.label = std::move(text); });
}
AnyView AnyView::role(Role role) const { return modified([&](View& v) { v.accessibility.role = role; }); }
AnyView AnyView::value(std::string text) const {
    return modified([&](View& v) { v.accessibility.value = std::move(text); });
}
AnyView AnyView::selected(bool isSelected) const {
    return modified([&](View& v) { v.accessibility.selected = isSelected; });
}
AnyView AnyView::accessibilityHidden() const { return modified([](View& v) { v.accessibility.hidden = true; }); }
AnyView AnyView::stateKey(std::string key) const {
    return modified([&](View& v) { v.explicitKey = std::move(key); });
}
AnyView AnyView::keyboardShortcut(Shortcut shortcut) const {
    return modified([&](View& v) { v.boundShortcut = shortcut; });
}
// The returned handle is the button's, so modifiers chained after this apply to the button rather
// than to the view inside it.
AnyView AnyView::onTap(std::function<void()> action) const { return button(std::move(action), *this); }

AnyView vstack(std::vector<AnyView> children, double spacing, HAlign alignment) {
    // The caller chooses only the cross-axis alignment; the vertical one is filled with a fixed
    // center.
    return AnyView(std::make_shared<StackView>(Axis::vertical, std::move(children), spacing, alignment, VAlign::center));
}
AnyView hstack(std::vector<AnyView> children, double spacing, VAlign alignment) {
    return AnyView(std::make_shared<StackView>(Axis::horizontal, std::move(children), spacing, HAlign::center, alignment));
}
AnyView zstack(std::vector<AnyView> children, Alignment alignment) {
    return AnyView(std::make_shared<ZStackView>(std::move(children), alignment));
}
AnyView lazyVStack(std::vector<AnyView> children, double spacing, HAlign alignment) {
    return AnyView(std::make_shared<LazyVStackView>(std::move(children), spacing, alignment));
}
AnyView lazyVGrid(std::vector<AnyView> children, GridSpec spec) {
    return AnyView(std::make_shared<GridView>(std::move(children), spec));
}
AnyView spacer(double minLength) { return AnyView(std::make_shared<SpacerView>(minLength)); }
AnyView emptyView() { return AnyView(); }
AnyView geometryReader(std::function<AnyView(Size)> content) {
    // `content` is stored and runs at layout time, after this call has returned, so it must not
    // hold references to the caller's locals.
    return AnyView(std::make_shared<GeometryReaderView>(std::move(content)));
}
AnyView timeline(double interval, bool paused, std::function<AnyView(double)> content) {
    return AnyView(std::make_shared<TimelineView>(interval, paused, std::move(content)));
}
AnyView animated(double target, Animation animation, std::function<AnyView(double)> content,
                 std::optional<double> initial) {
    return AnyView(std::make_shared<AnimatedView>(target, animation, std::move(content), initial));
}
AnyView scrollView(AnyView content, ScrollSpec spec) {
    return AnyView(std::make_shared<ScrollViewView>(std::move(content), spec));
}

}  // namespace qv::view
