#include "platform/ui/View.h"

#include <cmath>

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
    std::erase_if(entries_, [&](const auto& e) { return e.second.generation != generation_; });
}

namespace {

void applyChange(Environment& env, const EnvironmentChange& change) {
    if (change.font) env.font = change.font;
    if (change.foreground) env.foreground = change.foreground;
    if (change.kerning) env.kerning = change.kerning;
    if (change.disable) env.enabled = false;
}

}  // namespace

void View::assignKeys(const std::string& path) {
    if (explicitKey) key_ = "#" + *explicitKey;
    else if (!accessibility.identifier.empty()) key_ = "#" + accessibility.identifier;
    else key_ = path;
    std::size_t index = 0;
    forEachChild([&](View& child) { child.assignKeys(key_ + "/" + std::to_string(index++)); });
}

Size View::measure(Proposal proposal, LayoutContext& ctx) {
    if (cachePass_ != ctx.pass) {
        cache_.clear();
        cachePass_ = ctx.pass;
    }
    for (const CachedSize& c : cache_) {
        if (c.proposal == proposal) return c.size;
    }
    const Environment saved = ctx.env;
    applyChange(ctx.env, environmentChange);
    env_ = ctx.env;
    enabled_ = env_.enabled;
    const Size size = sizeThatFits(proposal, ctx);
    ctx.env = saved;
    if (cache_.size() >= 8) cache_.erase(cache_.begin());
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
    bounds = bounds.insetBy(-reach, -reach);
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
    if (v.offset.x != 0 || v.offset.y != 0) c.translate(v.offset.x, v.offset.y);
    if (v.scale != 1) {
        c.translate(f.midX(), f.midY());
        c.scale(v.scale, v.scale);
        c.translate(-f.midX(), -f.midY());
    }
    const std::size_t shadowCount = ctx.shadows.size();
    ctx.shadows.insert(ctx.shadows.end(), v.shadows.begin(), v.shadows.end());
    const Rect savedVisible = ctx.visible;
    if (v.clipShape) {
        c.clip(v.clipShape->path(f));
        ctx.visible = intersection(ctx.visible, f);
    }
    paintBody(ctx);
    ctx.visible = savedVisible;
    ctx.shadows.resize(shadowCount);
    c.restore();
}

}  // namespace

bool ComposeFilter::admits(const View& v) const {
    if (v.isolated() && &v != root) return false;
    const auto it = reach->find(&v);
    return it != reach->end() && (it->second & bit(surface));
}

bool ComposeFilter::owns(const View& v) const {
    const auto it = surfaceOf->find(&v);
    return it != surfaceOf->end() && it->second == surface;
}

void View::draw(DrawContext& ctx) {
    if (hidden || !(opacity > 0)) return;
    if (ctx.filter && !ctx.filter->admits(*this)) return;
    const Rect bounds = visualBounds();
    if (!overlaps(bounds, ctx.visible)) return;
    const auto body = [this](DrawContext& c) { paint(c); };
    if (opacity >= 1) {
        drawEffects(*this, ctx, body);
        return;
    }
    // Group opacity: the subtree is composited as one picture, so overlapping parts do not
    // show through each other. The clip keeps the layer's picture as small as the view.
    ctx.canvas.save();
    ctx.canvas.clipToRect(intersection(bounds, ctx.visible));
    ctx.canvas.beginLayer();
    drawEffects(*this, ctx, body);
    ctx.canvas.endLayer(opacity);
    ctx.canvas.restore();
}

}  // namespace qv::view
