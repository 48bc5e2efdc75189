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
        // What every picture of the group is painted under (its shadows from above, where its
        // content sits): in the digest of each, with the window's scale.
        std::uint64_t seed = 0;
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
        Rect visible = compositing::kEverywhere;  // what the clips above leave, in the group's space
        Affine local;  // layout points to the group's space (scales of views above)
        double opacity = 1;
        std::vector<Shadow> shadows;
        std::uint64_t context = 0;
        std::vector<const View*> path;
    };
    Compositor& owner;
    Size window;
    double scale;
    std::deque<Group> groups;
    // The effects of the isolated views handed to the renderer, taken off them while the
    // composition lasts.
    std::deque<RendererEffects> stripped;

    Plan(Compositor& c, Size w, double s) : owner(c), window(w), scale(s) {}
    // The rectangle on the pixel grid around `r`.
    Rect pixelArea(Rect r) const { return onPixelGrid(r, scale); }

    // A picture covers what its views draw on, on the pixel grid, within its group's.
    Rect area(const Group& g, const Surface& s) const {
        return pixelArea(intersection(s.extent.value_or(g.bounds), g.bounds));
    }
    std::uint64_t digest(const Group& g, const Surface& s) const {
        return ContentHasher().add(scale).add(g.seed).add(s.hash.value()).add(g.relative(area(g, s))).value();
    }

    std::string surfaceKey(const Group& g, int surface) const { return g.key + "|" + std::to_string(surface); }

    // Plans the window's tree.
    void top(View& root);
    void visit(View& v, Walk w);
    // `v`'s own drawing goes into its group's current picture (or a new one above the
    // isolated pictures it covers).
    void assign(View& v, const Walk& w, Rect bounds);
    // `v` becomes a group of its own in its parent's items.
    void isolate(View& v, const Walk& w, Rect bounds);

    // The group of an isolated view: its own opacity, scale and offset, and those of the
    // views it is a plain wrapper of, go to the renderer.
    std::optional<std::size_t> group(View& isolated, const Walk& w);
};

}  // namespace qv::view
