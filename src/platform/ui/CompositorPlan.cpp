#include "platform/ui/CompositorPlan.h"

#include <typeinfo>

namespace qv::view {

using namespace compositing;

bool Compositor::Plan::allKept(std::size_t from) {
    for (std::size_t i = from; i < groups.size(); ++i) {
        const Group& g = groups[i];
        for (std::size_t s = 0; s < g.surfaces.size(); ++s) {
            const Surface& surface = g.surfaces[s];
            if (!surface.used) continue;
            if (surface.hash.fresh() || !owner.find(surfaceKey(g, int(s)), digest(g, surface))) return false;
        }
    }
    return true;
}

void Compositor::Plan::top(View& root) {
    Group& g = groups.emplace_back();
    g.root = &root;
    g.top = true;
    g.bounds = {0, 0, window.width, window.height};
    g.surfaces[0].hash.add(window).add(scale);
    Walk w;
    w.visible = g.bounds;
    visit(root, w);
}

void Compositor::Plan::visit(View& v, Walk w) {
    if (v.hidden || !(v.opacity > 0)) return;
    const Rect bounds = v.visualBounds();
    if (!overlaps(bounds, w.visible)) return;
    const Group& here = groups[w.group];
    if (v.isolated() && (here.top || &v != here.root)) {
        isolate(v, w, bounds);
        return;
    }
    const Group& g = groups[w.group];
    // The effects above a view go into the digests of what it draws (a plain wrapper adds
    // nothing: the same picture whatever wraps it).
    ContentHasher c;
    c.add(w.context);
    const bool moved = v.offset.x != 0 || v.offset.y != 0;
    const bool effects = v.opacity < 1 || v.scale != 1 || moved || !v.shadows.empty() || v.clipShape;
    if (v.opacity < 1) {
        c.add("opacity").add(v.opacity);
        w.opacity *= v.opacity;
    }
    if (moved) {
        c.add("offset").add(v.offset);
        w.local = w.local.then(Affine::move(v.offset));
    }
    if (v.scale != 1) {
        const Point centre{v.frame().midX(), v.frame().midY()};
        c.add("scale").add(v.scale).add(Point{centre.x - g.bounds.x, centre.y - g.bounds.y});
        w.local = w.local.then(Affine::scaleAbout(centre, v.scale));
    }
    for (const Shadow& s : v.shadows) {
        c.add("shadow").add(s);
        w.shadows.push_back(s);
    }
    if (v.clipShape) {
        c.add("clip").add(*v.clipShape).add(g.relative(v.frame()));
        w.visible = intersection(w.visible, v.frame());
    }
    if (effects) w.context = c.value();
    if (v.drawsContent()) assign(v, w, bounds);
    if (const std::optional<Rect> clip = v.childClip()) {
        w.visible = intersection(w.visible, *clip);
        w.context = ContentHasher().add(w.context).add("childClip").add(g.relative(*clip)).value();
    }
    w.path.push_back(&v);
    v.forEachChild([&](View& child) { visit(child, w); });
}

void Compositor::Plan::assign(View& v, const Walk& w, Rect bounds) {
    Group& g = groups[w.group];
    const Rect over = w.local.apply(bounds);
    for (const Rect& piece : g.surfaces[std::size_t(g.current)].piecesOver) {
        if (!overlaps(piece, over)) continue;
        // Drawn over an isolated picture: a new picture above it.
        g.surfaces.emplace_back();
        g.current = int(g.surfaces.size()) - 1;
        g.items.push_back({true, g.current});
        break;
    }
    Surface& s = g.surfaces[std::size_t(g.current)];
    s.used = true;
    // Shadows from above are cast by what the view draws, around it.
    const double reach = shadowReach(w.shadows);
    const Rect seen = intersection(over.insetBy(-reach * w.local.a, -reach * w.local.a), w.local.apply(w.visible));
    s.extent = s.extent ? unionRect(*s.extent, seen) : seen;
    g.surfaceOf[&v] = g.current;
    s.hash.add(w.context).add(typeid(v).name()).add(g.relative(v.frame()));
    v.hashContent(s.hash);
    const std::uint64_t bit = ComposeFilter::bit(g.current);
    g.reach[&v] |= bit;
    for (const View* p : w.path) g.reach[p] |= bit;
}

void Compositor::Plan::isolate(View& v, const Walk& w, Rect bounds) {
    const std::size_t parent = w.group;
    const std::size_t firstGroup = groups.size();
    const std::size_t firstStrip = stripped.size();
    std::vector<std::size_t> shown;
    if (const std::optional<std::size_t> live = group(v, v, w, 1)) shown.push_back(*live);
    // Seen before (a button at rest, a card), a look that is new on every frame of an
    // animation fades between its ends instead, each painted once; appearing, it is
    // painted as it stands (an entrance that only fades and grows keeps that picture).
    const bool seenBefore = owner.kept_.contains(v.key() + "|0");
    if (seenBefore && !allKept(firstGroup)) {
        if (const std::optional<View::CrossFade> fade = v.crossFade()) {
            groups.resize(firstGroup);
            unstrip(firstStrip);
            shown.clear();
            for (const auto& [end, weight] : {std::pair{fade->from, 1 - fade->progress}, std::pair{fade->to, fade->progress}}) {
                if (const std::optional<std::size_t> g = group(*end, v, w, weight)) shown.push_back(*g);
            }
        }
    }
    Group& p = groups[parent];
    for (std::size_t g : shown) p.items.push_back({false, int(g)});
    p.surfaces[std::size_t(p.current)].piecesOver.push_back(w.local.apply(bounds));
}

std::optional<std::size_t> Compositor::Plan::group(View& content, View& isolated, const Walk& w, double weight) {
    const Group& parent = groups[w.group];
    Affine toWindow = parent.toWindow.then(w.local);
    double opacity = parent.opacity * w.opacity * weight;
    for (View* v = &content;;) {
        toWindow = toWindow.then(Affine::move(v->offset));
        if (v->scale != 1) toWindow = toWindow.then(Affine::scaleAbout({v->frame().midX(), v->frame().midY()}, v->scale));
        opacity *= v->opacity;
        stripped.push_back({v, v->opacity, v->scale, v->offset});
        v->opacity = 1;
        v->scale = 1;
        v->offset = {};
        View* only = nullptr;
        int children = 0;
        v->forEachChild([&](View& c) {
            ++children;
            only = &c;
        });
        if (children != 1 || !sameRect(only->frame(), v->frame()) || only->isolated()) break;
        v = only;
    }
    // A picture faded out entirely is still planned: it is kept for when it shows again.
    if (!(toWindow.a > 0)) return std::nullopt;
    Group g;
    g.root = &content;
    g.key = isolated.key();
    g.toWindow = toWindow;
    g.opacity = opacity;
    g.shadows = w.shadows;
    const Rect seen = parent.toWindow.apply(w.visible);
    g.windowClip = parent.windowClip ? intersection(*parent.windowClip, seen) : seen;
    // What the window can show of it, on the pixel grid. A picture no larger than the
    // window is painted whole, so that one crossing the window's edge (a drifting mote, a
    // panel sliding in) is not painted again on every step.
    const Rect whole = content.visualBounds();
    const Rect shown = intersection(whole, toWindow.invert({0, 0, window.width, window.height}));
    if (!(shown.width > 0) || !(shown.height > 0)) return std::nullopt;
    const bool small = whole.width * toWindow.a <= window.width && whole.height * toWindow.a <= window.height;
    g.bounds = pixelArea(small ? whole : shown);
    ContentHasher seed;
    seed.add(scale).add(g.shadows).add(g.relative(content.frame()));
    g.surfaces[0].hash = seed;
    const std::size_t index = groups.size();
    groups.push_back(std::move(g));
    Walk inner;
    inner.group = index;
    inner.shadows = w.shadows;
    inner.context = seed.value();
    visit(content, inner);
    return index;
}

}  // namespace qv::view
