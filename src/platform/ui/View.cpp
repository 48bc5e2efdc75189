/*
 * Carries a view through its life in a tree: keys are assigned first, then measure and layout run
 * with the environment inherited in LayoutContext, and draw paints the frames that layout stored.
 * Measure and layout save that environment, apply the view's own change and restore it, so
 * siblings do not see it. Draw culls by visualBounds, then either paints through drawEffects into
 * the current canvas or hands an isolated view to drawAsPicture, which paints it apart and places
 * the result as the renderer would.
 */
#include "platform/ui/View.h"

#include <cmath>

#include "platform/ui/Affine.h"

namespace qv::view {

const char* roleName(Role role) {
    switch (role) {
        case Role::none: return "none";
        case Role::group: return "group";
        case Role::text: return "text";
        case Role::image: return "image";
        case Role::button: return "button";
        case Role::slider: return "slider";
        case Role::toggle: return "toggle";
        case Role::picker: return "picker";
        case Role::progress: return "progress";
        case Role::scrollView: return "scrollView";
        case Role::dialog: return "dialog";
    }
    return "none";
}

void StateStore::sweep() {
    // An entry carries the current generation only if get was called for it since the last
    // beginPass.
    std::erase_if(entries_, [&](const auto& e) { return e.second.generation != generation_; });
}

namespace {

void applyChange(Environment& env, const EnvironmentChange& change) {
    if (change.font) env.font = change.font;
    if (change.foreground) env.foreground = change.foreground;
    if (change.kerning) env.kerning = change.kerning;
    // Disabling goes one way: nothing below a disabled view can enable itself again.
    if (change.disable) env.enabled = false;
}

}  // namespace

// The third child of a view keyed "#menu" becomes "#menu/2" unless it has a name of its own, so
// inserting a sibling before it changes its key and loses its state.
void View::assignKeys(const std::string& path) {
    if (explicitKey) key_ = "#" + *explicitKey;
    else if (!accessibility.identifier.empty()) key_ = "#" + accessibility.identifier;
    else key_ = path;
    std::size_t index = 0;
    settled_ = !measuresAnew();
    forEachChild([&](View& child) {
        child.assignKeys(key_ + "/" + std::to_string(index++));
        // The child has just settled its own flag, so one view that measures anew unsettles its
        // ancestors up to the root.
        settled_ = settled_ && child.settled_;
    });
}

Size View::measure(Proposal proposal, LayoutContext& ctx) {
    // Over passes 7 and 8 of one epoch a settled view keeps its sizes, while another view clears
    // them at pass 8.
    if (settled_ ? cacheEpoch_ != ctx.epoch : cachePass_ != ctx.pass) {
        cache_.clear();
        cachePass_ = ctx.pass;
        cacheEpoch_ = ctx.epoch;
    }
    for (const CachedSize& c : cache_) {
        if (c.proposal == proposal) return c.size;
    }
    const Environment saved = ctx.env;
    applyChange(ctx.env, environmentChange);
    // Kept on the view because drawing and hit testing have no LayoutContext to ask. A cached size
    // returns before this, but layout stores it again.
    env_ = ctx.env;
    enabled_ = env_.enabled;
    const Size size = sizeThatFits(proposal, ctx);
    ctx.env = saved;
    // A stack weighs each child at up to a dozen proposals in one pass: fewer kept, and a view
    // nested a few stacks deep is measured again for every one of them.
    if (cache_.size() >= kMeasuresKept) cache_.erase(cache_.begin());
    cache_.push_back({proposal, size});
    return size;
}

void View::layout(Rect frame, LayoutContext& ctx) {
    frame_ = frame;
    const Environment saved = ctx.env;
    applyChange(ctx.env, environmentChange);
    env_ = ctx.env;
    enabled_ = env_.enabled;
    place(frame, ctx);
    ctx.env = saved;
}

Rect View::visualBounds() {
    Rect bounds = frame_;
    const std::optional<Rect> clip = childClip();
    forEachChild([&](View& child) {
        if (child.hidden) return;
        const Rect b = child.visualBounds();
        bounds = unionRect(bounds, clip ? intersection(b, *clip) : b);
    });
    const double reach = shadowReach(shadows) + paintOverflow();
    // A negative inset grows the rectangle, and this comes before the scaling because shadows
    // scale with the view.
    bounds = bounds.insetBy(-reach, -reach);
    // A shrunken view keeps its larger, unscaled bounds, which still cover it. At scale 1.5,
    // bounds from 0 to 100 around centre 50 become -25 to 125.
    if (scale > 1) {
        const double cx = frame_.midX(), cy = frame_.midY();
        bounds = {cx + (bounds.x - cx) * scale, cy + (bounds.y - cy) * scale, bounds.width * scale, bounds.height * scale};
    }
    bounds.x += offset.x;
    bounds.y += offset.y;
    return bounds;
}

void View::paint(DrawContext& ctx) {
    const std::optional<Rect> clip = childClip();
    if (!clip) {
        forEachChild([&](View& child) { child.draw(ctx); });
        return;
    }
    ctx.canvas.save();
    ctx.canvas.clipToRect(*clip);
    const Rect savedVisible = ctx.visible;
    // Mirrors the canvas clip so that draw can skip children outside it altogether.
    ctx.visible = intersection(ctx.visible, *clip);
    forEachChild([&](View& child) { child.draw(ctx); });
    ctx.visible = savedVisible;
    ctx.canvas.restore();
}

namespace {

// The view's content with its scale, shadows and clip, at full opacity.
void drawEffects(View& v, DrawContext& ctx, const std::function<void(DrawContext&)>& paintBody) {
    Canvas& c = ctx.canvas;
    c.save();
    const Rect f = v.frame();
    const Rect savedVisible = ctx.visible;
    if (v.offset.x != 0 || v.offset.y != 0) c.translate(v.offset.x, v.offset.y);
    if (v.scale != 1) {
        c.translate(f.midX(), f.midY());
        c.scale(v.scale, v.scale);
        c.translate(-f.midX(), -f.midY());
    }
    // What is visible, in the view's own points (moved and scaled as its drawing is).
    if (v.scale > 0) {
        // Inverted because the view's drawing is transformed but the visible part comes in its
        // parent's points: at scale 2 about 50, a visible 0 to 100 becomes 25 to 75. Scale 0 has
        // no inverse.
        ctx.visible = Affine::move(v.offset).then(Affine::scaleAbout({f.midX(), f.midY()}, v.scale)).invert(ctx.visible);
    }
    const std::size_t shadowCount = ctx.shadows.size();
    ctx.shadows.insert(ctx.shadows.end(), v.shadows.begin(), v.shadows.end());
    if (v.clipShape) {
        c.clip(v.clipShape->path(f));
        ctx.visible = intersection(ctx.visible, f);
    }
    paintBody(ctx);
    ctx.visible = savedVisible;
    // Drops only the view's own shadows; those of the views above stay in front of them in the
    // list.
    ctx.shadows.resize(shadowCount);
    c.restore();
}

}  // namespace

bool ComposeFilter::admits(const View& v) const {
    // An isolated view of a picture of its own is not planned into this one at all.
    const auto it = reach->find(&v);
    // Surfaces from 63 on share a bit, so a pass for 70 may enter a subtree that draws only into
    // 65; owns compares the exact number.
    return it != reach->end() && (it->second & bit(surface));
}

bool ComposeFilter::owns(const View& v) const {
    const auto it = surfaceOf->find(&v);
    return it != surfaceOf->end() && it->second == surface;
}

Affine View::rendererTransform() const {
    const Affine moved = Affine::move(offset);
    return scale == 1 ? moved : moved.then(Affine::scaleAbout({frame_.midX(), frame_.midY()}, scale));
}

RendererEffects::RendererEffects(View& isolated) {
    // Effects multiply on the way down, so two nested opacities of 0.5 leave 0.25 for the picture.
    // The view that ends the walk has had its effects taken too.
    for (View* v = &isolated;;) {
        place = place.then(v->rendererTransform());
        opacity *= v->opacity;
        taken_.push_back({v, v->opacity, v->scale, v->offset});
        v->opacity = 1;
        v->scale = 1;
        v->offset = {};
        View* only = nullptr;
        int children = 0;
        v->forEachChild([&](View& c) {
            ++children;
            only = &c;
        });
        const Rect a = only ? only->frame() : Rect{}, b = v->frame();
        const bool fills = a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        // The count is tested first, which keeps a childless view from reaching the null pointer.
        if (children != 1 || !fills || only->isolated()) return;
        v = only;
    }
}

RendererEffects::~RendererEffects() {
    // Writes through the stored pointers, so the views must outlive this object.
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        it->view->opacity = it->opacity;
        it->view->scale = it->scale;
        it->view->offset = it->offset;
    }
}

Rect onPixelGrid(Rect r, double scale) {
    // The small nudge absorbs rounding error, which would otherwise add a pixel. At scale 2, a
    // span from 10.3 to 15.3 is 20.6 to 30.6 pixels and widens to 20 to 31, or 10 to 15.5 points.
    const double x0 = std::floor(r.x * scale + 1e-6), y0 = std::floor(r.y * scale + 1e-6);
    const double x1 = std::ceil(r.maxX() * scale - 1e-6), y1 = std::ceil(r.maxY() * scale - 1e-6);
    return {x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale};
}

void View::drawAsPicture(DrawContext& ctx) {
    std::optional<Bitmap> picture;
    Affine place;
    Rect area;
    double alpha = 1;
    {
        // While this lives the view has no opacity, scale or offset of its own, so its bounds and
        // drawing come out plain; the effects are applied once, when the picture is placed below.
        const RendererEffects effects(*this);
        place = effects.place;
        alpha = effects.opacity;
        area = onPixelGrid(visualBounds(), ctx.scale);
        const auto pw = std::lround(area.width * ctx.scale), ph = std::lround(area.height * ctx.scale);
        std::optional<Canvas> canvas = place.a > 0 && pw > 0 && ph > 0 ? Canvas::create(pw, ph) : std::nullopt;
        if (!canvas) return;
        painting::beginWindowSpace(*canvas, ctx.scale, {area.x, area.y});
        DrawContext inner(*canvas, ctx.scale);
        inner.shadows = ctx.shadows;
        // The default visible area starts at 0, 0 and would cull content at negative points.
        inner.visible = {-1e9, -1e9, 2e9, 2e9};
        inner.isolatedAsPictures = true;
        // Lets draw paint this view instead of calling back here without end.
        inner.picture = this;
        inner.faded = alpha < 1;
        draw(inner);
        picture = std::move(*canvas).takeBitmap();
    }
    if (alpha < 1) picture = painting::withOpacity(*picture, alpha);
    ctx.canvas.save();
    // Translation goes first on the canvas, so a point p lands at place.a * p plus the
    // translation.
    ctx.canvas.translate(place.tx, place.ty);
    ctx.canvas.scale(place.a, place.a);
    painting::drawBitmap(ctx.canvas, *picture, area);
    ctx.canvas.restore();
}

void View::draw(DrawContext& ctx) {
    if (hidden || !(opacity > 0)) return;
    if (ctx.filter && !ctx.filter->admits(*this)) return;
    const Rect bounds = visualBounds();
    if (!overlaps(bounds, ctx.visible)) return;
    // Inside a faded group, isolated views are painted straight into the group's layer.
    if (ctx.isolatedAsPictures && isolated() && ctx.picture != this && !ctx.faded) {
        drawAsPicture(ctx);
        return;
    }
    const auto body = [this](DrawContext& c) { paint(c); };
    if (opacity >= 1) {
        drawEffects(*this, ctx, body);
        return;
    }
    // Group opacity: the subtree is composited as one picture, so overlapping parts do not
    // show through each other. The clip keeps the layer's picture as small as the view.
    const bool faded = ctx.faded;
    ctx.faded = true;
    ctx.canvas.save();
    ctx.canvas.clipToRect(intersection(bounds, ctx.visible));
    ctx.canvas.beginLayer();
    drawEffects(*this, ctx, body);
    ctx.canvas.endLayer(opacity);
    ctx.canvas.restore();
    // Siblings drawn next must not count as faded.
    ctx.faded = faded;
}

}  // namespace qv::view
