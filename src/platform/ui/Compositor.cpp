#include "platform/ui/Compositor.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <typeinfo>

namespace qv::view {

namespace {

// Everywhere, as a rectangle that survives arithmetic.
constexpr Rect kEverywhere{-1e9, -1e9, 2e9, 2e9};
// Kept pictures per place (a press's two ends), and how many compositions an unused one stays.
constexpr std::size_t kKeptPerPlace = 2;
constexpr std::uint64_t kKeepPasses = 600;

bool sameRect(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// `inner` (a part of `outer`) covers it but for rounding.
bool coversAll(Rect inner, Rect outer) {
    constexpr double e = 1e-6;
    return inner.x <= outer.x + e && inner.y <= outer.y + e && inner.maxX() >= outer.maxX() - e &&
           inner.maxY() >= outer.maxY() - e;
}

bool overlaps(Rect a, Rect b) {
    const Rect i = intersection(a, b);
    return i.width > 0 && i.height > 0;
}

// x -> a x + t: the uniform scales and moves the renderer applies to a picture.
struct Affine {
    double a = 1, tx = 0, ty = 0;

    static Affine scaleAbout(Point c, double s) { return {s, c.x - s * c.x, c.y - s * c.y}; }
    // This after `inner`.
    Affine then(const Affine& inner) const { return {a * inner.a, a * inner.tx + tx, a * inner.ty + ty}; }
    Rect apply(Rect r) const { return {a * r.x + tx, a * r.y + ty, a * r.width, a * r.height}; }
    Rect invert(Rect r) const { return {(r.x - tx) / a, (r.y - ty) / a, r.width / a, r.height / a}; }
};

}  // namespace

Bitmap cropBitmap(const Bitmap& bitmap, int x, int y, int width, int height) {
    x = std::clamp(x, 0, bitmap.width());
    y = std::clamp(y, 0, bitmap.height());
    width = std::clamp(width, 0, bitmap.width() - x);
    height = std::clamp(height, 0, bitmap.height() - y);
    if (width == 0 || height == 0) return {};
    const int stride = bitmapStrideForWidth(width);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * stride,
                    bitmap.data() + static_cast<std::size_t>(y + row) * bitmap.stride() + static_cast<std::size_t>(x) * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return Bitmap(width, height, stride, std::move(pixels));
}

// One composition: which views draw into which picture, and the digest of each picture.
struct Compositor::Plan {
    struct Surface {
        ContentHasher hash;
        std::vector<Rect> piecesOver;  // isolated pictures above it so far (group space)
        bool used = false;
        std::optional<Rect> extent;  // what its views may draw on (group space)
    };
    // A tree or an isolated view: pictures of its own drawing with the isolated views inside
    // it between them, in drawing order.
    struct Group {
        View* root = nullptr;
        std::string key;
        bool top = false;
        Rect bounds;  // of its pictures, layout points, on the pixel grid
        Affine toWindow;
        double opacity = 1;
        std::vector<Shadow> shadows;  // cast by everything inside, from above it
        std::optional<Rect> windowClip;
        std::vector<Surface> surfaces{Surface{}};
        int current = 0;
        std::unordered_map<const View*, int> surfaceOf;
        std::unordered_map<const View*, std::uint64_t> reach;
        struct Item {
            bool surface;
            int index;
        };
        std::vector<Item> items{{true, 0}};
        // Within the group, on a grid far finer than a pixel: a picture moved to another place
        // on the pixel grid keeps its digest whatever the rounding of the move's arithmetic.
        Rect relative(Rect r) const {
            const auto fine = [](double v) { return std::round(v * 4096) / 4096; };
            return {fine(r.x - bounds.x), fine(r.y - bounds.y), fine(r.width), fine(r.height)};
        }
    };
    struct Walk {
        std::size_t group = 0;
        Rect visible = kEverywhere;
        Affine local;  // layout points to the group's space (scales of views above)
        double opacity = 1;
        std::vector<Shadow> shadows;
        std::uint64_t context = 0;
        std::vector<const View*> path;
    };
    struct Stripped {
        View* view;
        double opacity, scale;
    };

    Compositor& owner;
    Size window;
    double scale;
    std::deque<Group> groups;
    std::vector<Stripped> stripped;

    Plan(Compositor& c, Size w, double s) : owner(c), window(w), scale(s) {}
    ~Plan() { unstrip(0); }

    void unstrip(std::size_t mark) {
        while (stripped.size() > mark) {
            const Stripped& s = stripped.back();
            s.view->opacity = s.opacity;
            s.view->scale = s.scale;
            stripped.pop_back();
        }
    }

    // The rectangle on the pixel grid around `r`.
    Rect pixelArea(Rect r) const {
        const double x0 = std::floor(r.x * scale + 1e-6), y0 = std::floor(r.y * scale + 1e-6);
        const double x1 = std::ceil(r.maxX() * scale - 1e-6), y1 = std::ceil(r.maxY() * scale - 1e-6);
        return {x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale};
    }

    // A picture covers what its views draw on, on the pixel grid, within its group's.
    Rect area(const Group& g, const Surface& s) const {
        return pixelArea(intersection(s.extent.value_or(g.bounds), g.bounds));
    }
    std::uint64_t digest(const Group& g, const Surface& s) const {
        return ContentHasher().add(s.hash.value()).add(g.relative(area(g, s))).value();
    }

    std::string surfaceKey(const Group& g, int surface) const { return g.key + "|" + std::to_string(surface); }

    bool allKept(std::size_t from) {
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

    void top(View& root) {
        Group& g = groups.emplace_back();
        g.root = &root;
        g.top = true;
        g.bounds = {0, 0, window.width, window.height};
        g.surfaces[0].hash.add(window).add(scale);
        Walk w;
        w.visible = g.bounds;
        visit(root, w);
    }

    void visit(View& v, Walk w) {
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
        const bool effects = v.opacity < 1 || v.scale != 1 || !v.shadows.empty() || v.clipShape;
        if (v.opacity < 1) {
            c.add("opacity").add(v.opacity);
            w.opacity *= v.opacity;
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

    void assign(View& v, const Walk& w, Rect bounds) {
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
        double reach = 0;
        for (const Shadow& sh : w.shadows) {
            reach = std::max(reach, 1.5 * sh.radius + std::max(std::abs(sh.offset.x), std::abs(sh.offset.y)) + 1);
        }
        const Rect seen = intersection(over.insetBy(-reach * w.local.a, -reach * w.local.a), w.local.apply(w.visible));
        s.extent = s.extent ? unionRect(*s.extent, seen) : seen;
        g.surfaceOf[&v] = g.current;
        s.hash.add(w.context).add(typeid(v).name()).add(g.relative(v.frame()));
        v.hashContent(s.hash);
        const std::uint64_t bit = ComposeFilter::bit(g.current);
        g.reach[&v] |= bit;
        for (const View* p : w.path) g.reach[p] |= bit;
    }

    void isolate(View& v, const Walk& w, Rect bounds) {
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

    // The group of an isolated view's look `content` (the view itself, or one end of its
    // cross-fade): its own opacity and scale, and those of the views it is a plain wrapper
    // of, go to the renderer.
    std::optional<std::size_t> group(View& content, View& isolated, const Walk& w, double weight) {
        const Group& parent = groups[w.group];
        Affine toWindow = parent.toWindow.then(w.local);
        double opacity = parent.opacity * w.opacity * weight;
        for (View* v = &content;;) {
            if (v->scale != 1) toWindow = toWindow.then(Affine::scaleAbout({v->frame().midX(), v->frame().midY()}, v->scale));
            opacity *= v->opacity;
            stripped.push_back({v, v->opacity, v->scale});
            v->opacity = 1;
            v->scale = 1;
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
        // What the window can show of it, on the pixel grid.
        const Rect b = intersection(content.visualBounds(), toWindow.invert({0, 0, window.width, window.height}));
        if (!(b.width > 0) || !(b.height > 0)) return std::nullopt;
        g.bounds = pixelArea(b);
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
};

const Compositor::Kept* Compositor::find(const std::string& key, std::uint64_t digest) {
    const auto it = kept_.find(key);
    if (it == kept_.end()) return nullptr;
    for (Kept& k : it->second) {
        if (k.digest != digest) continue;
        k.lastUsed = pass_;
        return &k;
    }
    return nullptr;
}

const Compositor::Kept& Compositor::keep(const std::string& key, std::uint64_t digest, Bitmap bitmap,
                                         std::uint64_t version) {
    std::vector<Kept>& place = kept_[key];
    if (place.size() >= kKeptPerPlace) {
        auto oldest = std::min_element(place.begin(), place.end(),
                                       [](const Kept& a, const Kept& b) { return a.lastUsed < b.lastUsed; });
        place.erase(oldest);
    }
    place.push_back({digest, std::move(bitmap), version, pass_});
    return place.back();
}

void Compositor::forgetUnused() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        std::erase_if(it->second, [&](const Kept& k) { return k.lastUsed + kKeepPasses < pass_; });
        it = it->second.empty() ? kept_.erase(it) : std::next(it);
    }
    std::erase_if(crops_, [&](const auto& c) { return c.second.lastUsed != pass_; });
}

std::size_t Compositor::bytesHeld() const {
    std::size_t bytes = 0;
    for (const auto& [key, place] : kept_) {
        for (const Kept& k : place) bytes += k.bitmap.byteCount();
    }
    for (const auto& [key, crop] : crops_) bytes += crop.bitmap.byteCount();
    return bytes;
}

std::vector<Layer> Compositor::compose(View& root, Size window, double scale, std::uint64_t& nextVersion) {
    ++pass_;
    Plan plan(*this, window, scale);
    plan.top(root);

    // Paints what is not kept.
    // Copies (pixels shared): keeping a new picture may move or drop kept ones.
    std::vector<std::vector<std::optional<Kept>>> pictures(plan.groups.size());
    std::vector<std::vector<Rect>> areas(plan.groups.size());
    for (std::size_t gi = 0; gi < plan.groups.size(); ++gi) {
        Plan::Group& g = plan.groups[gi];
        pictures[gi].resize(g.surfaces.size());
        areas[gi].resize(g.surfaces.size());
        for (std::size_t si = 0; si < g.surfaces.size(); ++si) {
            const Plan::Surface& s = g.surfaces[si];
            if (!s.used) continue;
            const Rect area = plan.area(g, s);
            if (!(area.width > 0) || !(area.height > 0)) continue;
            areas[gi][si] = area;
            const std::string key = plan.surfaceKey(g, int(si));
            const std::uint64_t digest = plan.digest(g, s);
            if (!s.hash.fresh()) {
                if (const Kept* k = find(key, digest)) {
                    pictures[gi][si] = *k;
                    continue;
                }
            }
            const auto pw = std::max<std::int64_t>(1, std::lround(area.width * scale));
            const auto ph = std::max<std::int64_t>(1, std::lround(area.height * scale));
            std::optional<Canvas> canvas = Canvas::create(pw, ph);
            if (!canvas) continue;
            painting::beginWindowSpace(*canvas, scale, {area.x, area.y});
            DrawContext ctx(*canvas, scale);
            ctx.visible = g.top ? g.bounds : kEverywhere;
            ctx.shadows = g.shadows;
            const ComposeFilter filter{&g.surfaceOf, &g.reach, int(si), g.top ? nullptr : g.root};
            ctx.filter = &filter;
            g.root->draw(ctx);
            ++paints_;
            pictures[gi][si] = keep(key, digest, std::move(*canvas).takeBitmap(), nextVersion++);
        }
    }

    // Back to front.
    std::vector<Layer> layers;
    const auto emit = [&](auto& self, std::size_t gi) -> void {
        const Plan::Group& g = plan.groups[gi];
        for (const Plan::Group::Item& item : g.items) {
            if (!item.surface) {
                self(self, std::size_t(item.index));
                continue;
            }
            const std::optional<Kept>& k = pictures[gi][std::size_t(item.index)];
            if (!k) continue;
            Layer layer{g.top ? std::string() : g.key, k->bitmap, g.toWindow.apply(areas[gi][std::size_t(item.index)]),
                        g.opacity, k->version};
            if (g.windowClip) {
                const Rect shown = intersection(layer.rect, *g.windowClip);
                if (!(shown.width > 0) || !(shown.height > 0)) continue;
                if (!coversAll(shown, layer.rect)) {
                    // Partly scrolled out of sight: the part in sight, a picture of its own.
                    const double px = k->bitmap.width() / layer.rect.width;
                    const int x = int(std::floor((shown.x - layer.rect.x) * px));
                    const int y = int(std::floor((shown.y - layer.rect.y) * px));
                    const int w = int(std::ceil((shown.maxX() - layer.rect.x) * px)) - x;
                    const int h = int(std::ceil((shown.maxY() - layer.rect.y) * px)) - y;
                    const std::string cropKey = std::to_string(k->version) + "@" + std::to_string(x) + "," +
                                                std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
                    Crop& crop = crops_[cropKey];
                    if (crop.version == 0) {
                        crop.bitmap = cropBitmap(k->bitmap, x, y, w, h);
                        crop.version = nextVersion++;
                    }
                    crop.lastUsed = pass_;
                    if (crop.bitmap.empty()) continue;
                    layer.bitmap = crop.bitmap;
                    layer.rect = {layer.rect.x + x / px, layer.rect.y + y / px, crop.bitmap.width() / px,
                                  crop.bitmap.height() / px};
                    layer.version = crop.version;
                }
            }
            layers.push_back(std::move(layer));
        }
    };
    emit(emit, 0);
    forgetUnused();
    return layers;
}

}  // namespace qv::view
