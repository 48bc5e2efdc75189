#pragma once

// The compositor's plan of one composition (private to Compositor.cpp and CompositorPlan.cpp).

#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Affine.h"
#include "platform/ui/Compositor.h"

namespace qv::view {

namespace compositing {

// Everywhere, as a rectangle that survives arithmetic.
constexpr Rect kEverywhere{-1e9, -1e9, 2e9, 2e9};
inline bool sameRect(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// `inner` (a part of `outer`) covers it but for rounding.
inline bool coversAll(Rect inner, Rect outer) {
    constexpr double e = 1e-6;
    return inner.x <= outer.x + e && inner.y <= outer.y + e && inner.maxX() >= outer.maxX() - e &&
           inner.maxY() >= outer.maxY() - e;
}

}  // namespace compositing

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
        Rect visible = compositing::kEverywhere;
        Affine local;  // layout points to the group's space (scales of views above)
        double opacity = 1;
        std::vector<Shadow> shadows;
        std::uint64_t context = 0;
        std::vector<const View*> path;
    };
    struct Stripped {
        View* view;
        double opacity, scale;
        Point offset;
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
            s.view->offset = s.offset;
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

    // Whether every picture of the groups from `from` on is kept from an earlier composition.
    bool allKept(std::size_t from);
    // Plans the window's tree.
    void top(View& root);
    void visit(View& v, Walk w);
    // `v`'s own drawing goes into its group's current picture (or a new one above the
    // isolated pictures it covers).
    void assign(View& v, const Walk& w, Rect bounds);
    // `v` becomes a group of its own (or two, the ends of its cross-fade) in its parent's items.
    void isolate(View& v, const Walk& w, Rect bounds);

    // The group of an isolated view's look `content` (the view itself, or one end of its
    // cross-fade): its own opacity and scale, and those of the views it is a plain wrapper
    // of, go to the renderer.
    std::optional<std::size_t> group(View& content, View& isolated, const Walk& w, double weight);
};

}  // namespace qv::view
