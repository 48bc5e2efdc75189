/*
 * Measures and places the container views. A parent first asks a size for a proposal
 * (`sizeThatFits`), then hands down a final rectangle (`place`), where most containers measure
 * their children again with that rectangle's size as the proposal, since it may differ from what
 * was proposed before. Views that build their content do it while being measured or placed and
 * keep the child for later calls. A scroll view tells the content what is in sight through
 * `ctx.viewport`, which the lazy stack reads to skip far rows, and puts the outer value back
 * afterwards.
 */
#include "platform/ui/internal/LayoutViews.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qv::view::detail {

namespace {

// Unspecified stays unspecified and infinity stays infinite. The floor keeps offers from going
// negative: 10 less 24 of insets is 0, not -14.
std::optional<double> shrink(std::optional<double> v, double by) {
    if (!v) return v;
    return std::max(0.0, *v - by);
}

// A side of a flexible frame: what the child is offered.
std::optional<double> clampProposal(std::optional<double> p, std::optional<double> lo, std::optional<double> hi) {
    if (!p) return p;
    double v = *p;
    // The maximum is applied last, so it wins over a larger minimum: 80 with a minimum of 100 and
    // a maximum of 60 gives 60.
    if (lo) v = std::max(*lo, v);
    if (hi) v = std::min(*hi, v);
    return v;
}

// A side of a flexible frame: what it takes, given the child's answer.
double frameSide(double child, std::optional<double> proposed, std::optional<double> lo, std::optional<double> hi) {
    // A minimum alone lets the frame shrink below the child towards the proposal; a maximum lets
    // it grow beyond the child towards it. With limits 50 and 200, a child of 80 and a proposal of
    // 120, the first step keeps 80 and the second gives 120. With no proposal the child's own side
    // is just clamped.
    double r = child;
    if (lo) r = std::max(*lo, std::min(r, proposed.value_or(r)));
    if (hi) r = std::min(*hi, std::max(r, proposed.value_or(r)));
    return r;
}

// These let the stack's share-out be written once for both axes: along is the stacking direction,
// across the other one.
double along(Size s, Axis a) { return a == Axis::horizontal ? s.width : s.height; }
double across(Size s, Axis a) { return a == Axis::horizontal ? s.height : s.width; }

Proposal axisProposal(Axis a, std::optional<double> main, std::optional<double> cross) {
    return a == Axis::horizontal ? Proposal{main, cross} : Proposal{cross, main};
}

}  // namespace

// The insets are added back even when they exceed the proposal, so the answer can be larger than
// the offer: 10 offered with 24 of insets and a child of 0 gives 24.
Size PaddingView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const Size s = child_->measure({shrink(p.width, insets_.width()), shrink(p.height, insets_.height())}, ctx);
    return {s.width + insets_.width(), s.height + insets_.height()};
}

void PaddingView::place(Rect f, LayoutContext& ctx) {
    child_->layout({f.x + insets_.leading, f.y + insets_.top, std::max(0.0, f.width - insets_.width()),
                    std::max(0.0, f.height - insets_.height())},
                   ctx);
}

// A fixed side replaces the parent's offer, even an unspecified one. `place` calls this too, with
// the final frame as the proposal, so the child is offered sides by the same rules in both passes.
Proposal FrameView::childProposal(Proposal p) const {
    Proposal c{spec_.width ? spec_.width : p.width, spec_.height ? spec_.height : p.height};
    c.width = clampProposal(c.width, spec_.minWidth, spec_.maxWidth);
    c.height = clampProposal(c.height, spec_.minHeight, spec_.maxHeight);
    return c;
}

Size FrameView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const Size c = child_->measure(childProposal(p), ctx);
    Size r;
    r.width = spec_.width ? *spec_.width : frameSide(c.width, p.width, spec_.minWidth, spec_.maxWidth);
    r.height = spec_.height ? *spec_.height : frameSide(c.height, p.height, spec_.minHeight, spec_.maxHeight);
    return r;
}

// The child keeps the size it answers and is not stretched to the frame. One larger than the frame
// sticks out: 120 wide, centered in 100, it starts 10 before the frame's left edge.
void FrameView::place(Rect f, LayoutContext& ctx) {
    const Size c = child_->measure(childProposal(Proposal{f.width, f.height}), ctx);
    child_->layout(alignIn(f, c, spec_.alignment), ctx);
}

namespace {

// The largest box of the ratio (width over height) inside the finite sides. At 1.5, an offer of
// 200 by 100 is too wide and gives 150 by 100, while 100 by 100 gives 100 by about 67. With one
// finite side the other is derived from it; with none, the ideal size is cut down to the ratio.
Size fitRatio(double ratio, Proposal p, Size ideal) {
    const bool w = p.width && std::isfinite(*p.width);
    const bool h = p.height && std::isfinite(*p.height);
    if (!(ratio > 0)) return ideal;
    if (w && h) {
        return *p.width / *p.height > ratio ? Size{*p.height * ratio, *p.height} : Size{*p.width, *p.width / ratio};
    }
    if (w) return {*p.width, *p.width / ratio};
    if (h) return {*p.height * ratio, *p.height};
    // The tiny floor keeps an ideal height of 0 from being a divisor.
    return ideal.width / std::max(ideal.height, 1e-9) > ratio ? Size{ideal.height * ratio, ideal.height}
                                                             : Size{ideal.width, ideal.width / ratio};
}

}  // namespace

Size AspectRatioView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const bool any = (p.width && std::isfinite(*p.width)) || (p.height && std::isfinite(*p.height));
    // For a positive ratio `fitRatio` reads the ideal size only when no side is finite, so the
    // extra measuring is skipped otherwise.
    const Size ideal = any ? Size{} : child_->measure({}, ctx);
    const Size target = fitRatio(ratio_, p, ideal);
    // The box is only an offer: the size returned is the child's answer to it, which may have
    // another ratio.
    return child_->measure(Proposal::of(target), ctx);
}

void AspectRatioView::place(Rect f, LayoutContext& ctx) {
    const Size target = fitRatio(ratio_, {f.width, f.height}, {});
    child_->layout(alignIn(f, child_->measure(Proposal::of(target), ctx), {}), ctx);
}

// Dropping the proposal along a fixed axis makes the child answer with its ideal length there,
// however little room the parent offered.
Size FixedSizeView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    return child_->measure({h_ ? std::nullopt : p.width, v_ ? std::nullopt : p.height}, ctx);
}

void FixedSizeView::place(Rect f, LayoutContext& ctx) {
    // Measured by the same rule as in `sizeThatFits`, so a child longer than the frame is not
    // squeezed but sticks out evenly at both ends.
    const Size c = child_->measure({h_ ? std::nullopt : std::optional(f.width), v_ ? std::nullopt : std::optional(f.height)}, ctx);
    child_->layout(alignIn(f, c, {}), ctx);
}

// The visiting order follows `front_`, so a walk that paints as it visits lays the decoration over
// the content or under it.
void DecoratedView::forEachChild(const std::function<void(View&)>& visit) {
    if (front_) {
        visit(*content_);
        visit(*decoration_);
    } else {
        visit(*decoration_);
        visit(*content_);
    }
}

// The content gets the whole frame whatever the decoration answers; the decoration is only offered
// that size and aligned inside it.
void DecoratedView::place(Rect f, LayoutContext& ctx) {
    content_->layout(f, ctx);
    const Size d = decoration_->measure({f.width, f.height}, ctx);
    decoration_->layout(alignIn(f, d, alignment_), ctx);
}

// An infinite offer gets an infinite answer and an unspecified one the minimum length, which makes
// a spacer the most flexible child in a stack's share-out. Across the stack it answers 0, so it
// never thickens the stack; with no axis set it spreads both ways.
Size SpacerView::sizeThatFits(Proposal p, LayoutContext&) {
    const auto side = [&](std::optional<double> v) { return v ? std::max(minLength_, *v) : minLength_; };
    if (!axis) return {side(p.width), side(p.height)};
    if (*axis == Axis::horizontal) return {side(p.width), 0};
    return {0, side(p.height)};
}

StackView::StackView(Axis axis, std::vector<AnyView> children, double spacing, HAlign h, VAlign v)
    : axis_(axis), children_(std::move(children)), spacing_(spacing), h_(h), v_(v) {
    for (AnyView& c : children_) {
        // Only a spacer that is itself a child is told the axis here, not one wrapped in another
        // view.
        if (auto* s = dynamic_cast<SpacerView*>(&*c)) s->axis = axis;
    }
}

// The stack's share-out: the least flexible children are offered their equal share of what
// is left first, so rigid children get what they need and flexible ones split the rest.
std::vector<Size> StackView::childSizes(Proposal p, LayoutContext& ctx) {
    const std::size_t n = children_.size();
    std::vector<Size> sizes(n);
    if (n == 0) return sizes;
    const std::optional<double> main = axis_ == Axis::horizontal ? p.width : p.height;
    const std::optional<double> cross = axis_ == Axis::horizontal ? p.height : p.width;
    // With no finite length there is nothing to share out, so each child gets the same open offer.
    if (!main || !std::isfinite(*main)) {
        for (std::size_t i = 0; i < n; ++i) sizes[i] = children_[i]->measure(axisProposal(axis_, main, cross), ctx);
        return sizes;
    }
    std::vector<double> flexibility(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Flexibility is the span between the child's answers to no room and to endless room: 0
        // for a rigid child, infinite for a spacer.
        const double lo = along(children_[i]->measure(axisProposal(axis_, 0.0, cross), ctx), axis_);
        const double hi = along(children_[i]->measure(axisProposal(axis_, kInfinity, cross), ctx), axis_);
        flexibility[i] = hi - lo;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equally flexible children are served in their order in the stack. Only the
    // serving order changes: `sizes` stays indexed by child.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
    // Take 300 with spacing 10, rigid children of 50 and 40 and a spacer between them: 280 remain.
    // The 50 is offered about 93 and leaves 230, the 40 is offered 115 and leaves 190, and the
    // spacer, served last, takes those 190.
    double remaining = *main - spacing_ * double(n - 1);
    std::size_t left = n;
    for (std::size_t i : order) {
        // Children that took more than their share can push the remainder below 0; the later ones
        // are then offered 0.
        const double share = std::max(0.0, remaining / double(left));
        sizes[i] = children_[i]->measure(axisProposal(axis_, share, cross), ctx);
        remaining -= along(sizes[i], axis_);
        --left;
    }
    return sizes;
}

// The length is what the children took plus the gaps, so it can be more than was proposed or less.
Size StackView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const std::vector<Size> sizes = childSizes(p, ctx);
    if (sizes.empty()) return {};
    double total = spacing_ * double(sizes.size() - 1), crossSize = 0;
    for (const Size& s : sizes) {
        total += along(s, axis_);
        crossSize = std::max(crossSize, across(s, axis_));
    }
    return axis_ == Axis::horizontal ? Size{total, crossSize} : Size{crossSize, total};
}

void StackView::place(Rect f, LayoutContext& ctx) {
    const std::vector<Size> sizes = childSizes({f.width, f.height}, ctx);
    double pos = axis_ == Axis::horizontal ? f.x : f.y;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const Size s = sizes[i];
        Rect r;
        if (axis_ == Axis::horizontal) {
            // The slot is exactly as long as the child along the stack, so only the alignment
            // across it has an effect. Room left over stays at the end.
            r = alignIn({pos, f.y, s.width, f.height}, s, {HAlign::leading, v_});
        } else {
            r = alignIn({f.x, pos, f.width, s.height}, s, {h_, VAlign::top});
        }
        children_[i]->layout(r, ctx);
        pos += along(s, axis_) + spacing_;
    }
}

void LazyVStackView::forEachChild(const std::function<void(View&)>& visit) {
    // An unset `placed_` means never placed, so every child is visited; a set but empty one means
    // no row is.
    if (!placed_) {
        for (AnyView& c : children_) visit(*c);
        return;
    }
    for (std::size_t i : *placed_) visit(*children_[i]);
}

// Finds the rows worth measuring and the height of the whole list; each row's `y` counts from the
// list's top. The first row is always measured, and its height stands in for the rows skipped.
std::pair<std::vector<LazyVStackView::Row>, double> LazyVStackView::rows(Proposal p, LayoutContext& ctx) {
    std::vector<Row> out;
    const Proposal offer{p.width, std::nullopt};
    if (children_.empty()) return {out, 0};
    // Out of a scroll view every row counts.
    const std::optional<Rect> viewport = ctx.viewport;
    const double margin = viewport ? std::max(200.0, viewport->height) : 0;
    double y = 0;
    std::optional<double> estimate;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (i > 0) y += spacing_;
        const double guess = estimate.value_or(0);
        // With rows of 40, spacing 10 and a viewport of 400 at 1000, the margin is 400, so rows
        // touching 600 to 1800 are measured: number 0 for the estimate, then 12 to 36.
        const bool near = !viewport || !estimate ||
                          (y + guess >= viewport->y - margin && y <= viewport->maxY() + margin);
        if (!near) {
            y += guess;
            continue;
        }
        const Size s = children_[i]->measure(offer, ctx);
        if (!estimate) estimate = s.height;
        out.push_back({i, y, s});
        // Measured rows advance by their true height and skipped ones by the estimate, so when
        // heights vary, the total and later positions can change as other rows come near.
        y += s.height;
    }
    return {out, y};
}

// The width comes from the measured rows alone, so a wider row out of sight does not count yet.
Size LazyVStackView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const auto [shown, height] = rows(p, ctx);
    double width = 0;
    for (const Row& r : shown) width = std::max(width, r.size.width);
    return {p.width && std::isfinite(*p.width) ? std::max(width, 0.0) : width, height};
}

void LazyVStackView::place(Rect f, LayoutContext& ctx) {
    const auto [shown, height] = rows({f.width, f.height}, ctx);
    // Starts an empty list, dropping the rows of the last placement, so that `forEachChild` visits
    // just the rows laid out below.
    placed_.emplace();
    // Scrolled from its top, each row is a picture of its own: a wheel step moves the rows'
    // pictures and paints none (a row coming into sight is painted once). At the top, where a
    // list rests, they are painted with the list, as one that never scrolled is.
    const bool scrolled = ctx.viewport && ctx.viewport->y > 0;
    for (const Row& r : shown) {
        // Set anew at each placement, so a row gets its as-built choice back once the list is at
        // its top again.
        children_[r.index]->ownLayer = scrolled || ownLayerAsBuilt_[r.index];
        children_[r.index]->layout(alignIn({f.x, f.y + r.y, f.width, r.size.height}, r.size, {alignment_, VAlign::top}), ctx);
        placed_->push_back(r.index);
    }
}

// Each side is the largest among the children, perhaps from different ones: 100 by 20 and 30 by 80
// give 100 by 80.
Size ZStackView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    Size r;
    for (AnyView& c : children_) {
        const Size s = c->measure(p, ctx);
        r.width = std::max(r.width, s.width);
        r.height = std::max(r.height, s.height);
    }
    return r;
}

void ZStackView::place(Rect f, LayoutContext& ctx) {
    for (AnyView& c : children_) c->layout(alignIn(f, c->measure({f.width, f.height}, ctx), alignment_), ctx);
}

// What is left after the gaps, split evenly: 320 with three columns and gaps of 10 gives 100 each.
// The minimum wins over the even split, and a column count below 1 is taken as 1.
double GridView::columnWidth(double width) const {
    const int n = std::max(1, spec_.columns);
    return std::max(spec_.minColumnWidth, (width - spec_.columnSpacing * (n - 1)) / n);
}

// The reverse of `columnWidth`: a widest child of 50 in three columns with gaps of 10 gives 170,
// which divides back into columns of 50.
double GridView::idealWidth(LayoutContext& ctx) {
    double widest = 0;
    for (AnyView& c : children_) widest = std::max(widest, c->measure({}, ctx).width);
    const int n = std::max(1, spec_.columns);
    return widest * n + spec_.columnSpacing * (n - 1);
}

std::vector<double> GridView::rowHeights(double column, LayoutContext& ctx) {
    const std::size_t n = std::size_t(std::max(1, spec_.columns));
    // Rounded up so that a part-filled last row counts: 7 children in 3 columns make 3 rows.
    std::vector<double> rows((children_.size() + n - 1) / n, 0.0);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        rows[i / n] = std::max(rows[i / n], children_[i]->measure({column, std::nullopt}, ctx).height);
    }
    return rows;
}

Size GridView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const double width = p.width && std::isfinite(*p.width) ? *p.width : idealWidth(ctx);
    const std::vector<double> rows = rowHeights(columnWidth(width), ctx);
    double h = rows.empty() ? 0 : spec_.rowSpacing * double(rows.size() - 1);
    for (double r : rows) h += r;
    return {width, h};
}

void GridView::place(Rect f, LayoutContext& ctx) {
    const double column = columnWidth(f.width);
    const std::vector<double> rows = rowHeights(column, ctx);
    const std::size_t n = std::size_t(std::max(1, spec_.columns));
    double y = f.y;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < n; ++col) {
            const std::size_t i = row * n + col;
            // The last row may have fewer children than columns.
            if (i >= children_.size()) break;
            const Rect cell{f.x + double(col) * (column + spec_.columnSpacing), y, column, rows[row]};
            const Size s = children_[i]->measure({column, std::nullopt}, ctx);
            // A child wider than its column is cut to it, so the alignment cannot push it over its
            // neighbor. Its height needs no limit, since the row is as tall as its tallest child.
            children_[i]->layout(alignIn(cell, {std::min(s.width, column), s.height}, spec_.cellAlignment), ctx);
        }
        y += rows[row] + spec_.rowSpacing;
    }
}

// The keys come from this view's own key, so a rebuilt child is keyed under the same prefix as the
// one it replaces and state kept by key can be found again.
void BuiltView::adopt(AnyView child) {
    child->assignKeys(key() + "/b");
    child_ = std::move(child);
}

Size BuiltView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    // One build for each pass: a parent may measure several times in a pass (a stack does it with
    // 0, infinity and the share), and those calls must all see the same child.
    if (builtPass_ != ctx.pass || !child_) {
        builtPass_ = ctx.pass;
        adopt(build(ctx));
    }
    return (*child_)->measure(p, ctx);
}

void BuiltView::place(Rect f, LayoutContext& ctx) {
    // When this pass has not built the child yet, `sizeThatFits` is called for the build it does;
    // its answer is dropped.
    if (builtPass_ != ctx.pass || !child_) sizeThatFits({f.width, f.height}, ctx);
    (*child_)->layout(f, ctx);
}

// Takes what is offered and falls back to 10 for a side that is unspecified or infinite. The
// content is not asked, as it is built only once the final size is known.
Size GeometryReaderView::sizeThatFits(Proposal p, LayoutContext&) {
    const auto side = [](std::optional<double> v) { return v && std::isfinite(*v) ? *v : 10.0; };
    return {side(p.width), side(p.height)};
}

void GeometryReaderView::place(Rect f, LayoutContext& ctx) {
    const Size size{f.width, f.height};
    // The content is built again only for a new size; placed at the same size, the child is kept.
    if (!child_ || builtFor_ != size) {
        adopt(content_(size));
        builtFor_ = size;
    }
    const Size s = (*child_)->measure({f.width, f.height}, ctx);
    (*child_)->layout(alignIn(f, s, Alignment::topLeading()), ctx);
}

AnyView TimelineView::build(LayoutContext& ctx) {
    // While paused the timeline keeps the date it was first drawn at.
    const double t = paused_ && builtAt_ ? *builtAt_ : ctx.now;
    builtAt_ = t;
    // A running timeline asks for its next frame at each build, which keeps it going; a paused one
    // asks for none.
    if (!paused_) ctx.requestFrame(ctx.now + interval_);
    return content_(t);
}

AnyView AnimatedView::build(LayoutContext& ctx) {
    // The animation's progress lives in the context under this view's key, not in the view, so it
    // outlasts a rebuilt view.
    State& st = ctx.state.get<State>(key());
    if (!st.started) {
        st.started = true;
        // With no initial value it starts at the target, so the first showing has nothing to
        // animate.
        st.value = AnimatedValue(initial_.value_or(target_));
    }
    st.value.setTarget(target_, ctx.now, animation_);
    // Asked after the target is set, so a target changed in this very build counts as unfinished
    // and gets its next frame.
    if (!st.value.done(ctx.now)) ctx.requestFrame(ctx.now);
    return content_(st.value.value(ctx.now));
}

Size ScrollViewView::sizeThatFits(Proposal p, LayoutContext& ctx) {
    const bool w = p.width && std::isfinite(*p.width);
    const bool h = p.height && std::isfinite(*p.height);
    // With both sides given and no hugging, the answer does not depend on the content, so it is
    // not measured.
    if (w && h && !spec_.hugsContent) return {*p.width, *p.height};
    // Asked for its ideal size, the content's; a lazy stack in it guesses the rows out of sight.
    const std::optional<Rect> outer = ctx.viewport;
    ctx.viewport = Rect{0, 0, w ? *p.width : 0, h ? *p.height : 1000};
    const Size ideal = content_->measure({w ? p.width : std::nullopt, std::nullopt}, ctx);
    ctx.viewport = outer;
    // Hugging takes the content's height up to the offer: offered 500, content of 300 gives 300
    // and content of 800 gives 500.
    const double height = !h ? ideal.height : spec_.hugsContent ? std::min(*p.height, ideal.height) : *p.height;
    return {w ? *p.width : ideal.width, height};
}

std::optional<Rect> ScrollViewView::childClip() const {
    // The outset is room for the glows of the content's ends. Scrolled under the top edge, the
    // content is cut there: rows never slide into the space above the list.
    EdgeInsets o = spec_.clipOutset;
    if (offset_ > 0) o.top = 0;
    return Rect{frame_.x - o.leading, frame_.y - o.top, frame_.width + o.width(), frame_.height + o.height()};
}

void ScrollViewView::place(Rect f, LayoutContext& ctx) {
    State& st = ctx.state.get<State>(key());
    const std::optional<Rect> outer = ctx.viewport;
    // The stored offset serves for a first measuring, as its upper limit is known only once the
    // content has a height. It is clamped after that, for instance when the content became
    // shorter, and the viewport is set again so that the layout picks its rows for the final
    // offset.
    ctx.viewport = Rect{0, std::max(0.0, st.offset), f.width, f.height};
    const Size s = content_->measure({f.width, std::nullopt}, ctx);
    // Content shorter than the view is stretched to fill it when the spec asks for that.
    contentHeight_ = spec_.contentFillsViewport ? std::max(s.height, f.height) : s.height;
    st.offset = std::clamp(st.offset, 0.0, maxOffset());
    offset_ = st.offset;
    ctx.viewport = Rect{0, offset_, f.width, f.height};
    content_->layout({f.x, f.y - offset_, f.width, contentHeight_}, ctx);
    ctx.viewport = outer;
    if (!showsIndicator()) return;
    // Like the rows, a picture of its own once the content has scrolled from its top.
    indicator_->ownLayer = offset_ > 0;
    // The bar is to the view as the view is to the content: 400 of 1600 gives a bar of 100. It is
    // kept at 20 or more so that long content still shows one.
    const double bar = std::max(20.0, f.height * f.height / contentHeight_);
    indicator_->assignKeys(key() + ".indicator");
    // The bar travels the height it leaves free: 100 long in a view of 400, halfway through the
    // scroll, it starts 150 down. This divides by `maxOffset()`, so an indicator may show only
    // when there is something to scroll.
    indicator_->layout({f.maxX() - 5, f.y + (f.height - bar) * (offset_ / maxOffset()), 3, bar}, ctx);
}

void ScrollViewView::pointer(PointerPhase phase, Point at, LayoutContext& ctx) {
    State& st = ctx.state.get<State>(key());
    if (phase == PointerPhase::down) {
        st.dragStartOffset = st.offset;
        st.dragStartY = at.y;
        return;
    }
    if (phase == PointerPhase::move || phase == PointerPhase::up) {
        // Counted from where the drag began, not from the last move, so going past an end and back
        // follows the pointer again. Pressed at 300 with offset 100 and moved up to 270, the
        // offset is 130.
        const double next = std::clamp(st.dragStartOffset - (at.y - st.dragStartY), 0.0, maxOffset());
        if (next != st.offset) moveTo(st, next, ctx);
    }
}

bool ScrollViewView::scrollBy(double dy, LayoutContext& ctx) {
    if (maxOffset() <= 0) return false;
    State& st = ctx.state.get<State>(key());
    const double next = std::clamp(st.offset + dy, 0.0, maxOffset());
    // At an end the step still counts as taken, though nothing moves; false is only for content
    // that cannot scroll.
    if (next == st.offset) return true;
    moveTo(st, next, ctx);
    return true;
}

void ScrollViewView::moveTo(State& st, double offset, LayoutContext& ctx) {
    // Stored before placing, since `place` reads the offset from the state.
    st.offset = offset;
    // Only the content moves: it is placed again here, in the view's frame and with the
    // environment it was laid out with, and the rest of the screen stays as it is laid out.
    const Environment outer = ctx.env;
    ctx.env = env_;
    place(frame_, ctx);
    ctx.env = outer;
    ctx.moved = true;
}

void ScrollIndicatorView::paint(DrawContext& ctx) {
    if (!ctx.ownsContent(*this)) return;
    // The frame is the narrow bar `ScrollViewView::place` worked out, so a new offset or length
    // needs no change here.
    painting::fillPath(ctx.canvas, Shape::capsule().path(frame_), frame_, Paint::solid(Color::white(0.35)));
}

}  // namespace qv::view::detail
