/*
 * Turns a planned view tree into the list of pictures to composite. compose first looks up each
 * planned picture among the kept ones by place and digest, then paints the missing ones within the
 * budget, and last walks the groups back to front, emitting a layer for each picture it has. Kept
 * pictures and crops outlive a call and are aged by pass_, so the counter advances before any
 * lookup.
 */
#include "platform/ui/Compositor.h"

#include <algorithm>
#include <cstring>

#include "platform/dispatch/Clock.h"

#include "platform/ui/internal/CompositorPlan.h"

namespace qv::view {

using namespace compositing;

Bitmap cropBitmap(const Bitmap& bitmap, int x, int y, int width, int height) {
    // The origin is clamped before the size, which may then only fill what is left: x 90 and width
    // 20 in a bitmap 100 wide give 10 columns.
    x = std::clamp(x, 0, bitmap.width());
    y = std::clamp(y, 0, bitmap.height());
    width = std::clamp(width, 0, bitmap.width() - x);
    height = std::clamp(height, 0, bitmap.height() - y);
    if (width == 0 || height == 0) return {};
    const int stride = bitmapStrideForWidth(width);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Row by row, because the two bitmaps can have different strides.
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * stride,
                    bitmap.data() + static_cast<std::size_t>(y + row) * bitmap.stride() + static_cast<std::size_t>(x) * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return Bitmap(width, height, stride, std::move(pixels));
}

std::vector<Layer> Compositor::compose(View& root, Size window, double scale, std::uint64_t& nextVersion,
                                       PaintBudget budget) {
    ++pass_;
    Plan plan(*this, window, scale);
    plan.top(root);

    // Paints what is not kept.
    // Copies (pixels shared): keeping a new picture may move or drop kept ones.
    std::vector<std::vector<std::optional<Kept>>> pictures(plan.groups.size());
    std::vector<std::vector<Rect>> areas(plan.groups.size());
    struct Unkept {
        std::size_t group, surface;
        std::string key;
        std::uint64_t digest;
        bool shareable;
    };
    std::vector<Unkept> toPaint;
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
            std::string key = plan.surfaceKey(g, int(si));
            const std::uint64_t digest = plan.digest(g, s);
            // A surface with a fresh hash is neither looked up nor shared, so it goes to painting
            // on every composition.
            if (!s.hash.fresh()) {
                if (const Kept* k = find(key, digest)) {
                    pictures[gi][si] = *k;
                    continue;
                }
                // The same picture in another place (a row like another, a mote of the same
                // size and colour): shared, one texture for all of them.
                if (std::optional<Kept> twin = findTwin(digest)) {
                    pictures[gi][si] = keep(key, digest, twin->bitmap, twin->version);
                    continue;
                }
            }
            toPaint.push_back({gi, si, std::move(key), digest, !s.hash.fresh()});
        }
    }
    // A place counts as painted before if it has a kept picture of any digest, even an outdated
    // one. Within each half the plan's order stays.
    std::stable_partition(toPaint.begin(), toPaint.end(), [&](const Unkept& u) { return !kept_.contains(u.key); });
    complete_ = true;
    int painted = 0;
    for (const Unkept& u : toPaint) {
        // Painted for another place a moment ago.
        if (u.shareable) {
            if (std::optional<Kept> twin = findTwin(u.digest)) {
                pictures[u.group][u.surface] = keep(u.key, u.digest, twin->bitmap, twin->version);
                continue;
            }
        }
        // Moves on instead of leaving the loop: a later picture may still find a twin, which needs
        // no painting and is taken even past the deadline.
        if (steadySeconds() >= budget.until && !(budget.atLeastOne && painted == 0)) {
            complete_ = false;
            continue;
        }
        Plan::Group& g = plan.groups[u.group];
        const Rect area = areas[u.group][u.surface];
        // A sliver still gets a pixel: a width of 0.3 at scale 1 would round to 0.
        const auto pw = std::max<std::int64_t>(1, std::lround(area.width * scale));
        const auto ph = std::max<std::int64_t>(1, std::lround(area.height * scale));
        std::optional<Canvas> canvas = Canvas::create(pw, ph);
        if (!canvas) {
            // Left out this time (no memory, too large): tried again by the next composition.
            complete_ = false;
            continue;
        }
        canvas->useShadowMasks(&shadowMasks_);
        painting::beginWindowSpace(*canvas, scale, {area.x, area.y});
        DrawContext ctx(*canvas, scale);
        // The top group alone is cut to its bounds while painting; the others are cut to their
        // windowClip when layers are emitted.
        ctx.visible = g.top ? g.bounds : kEverywhere;
        ctx.shadows = g.shadows;
        // The group's root is drawn once for each surface to paint. The filter names the surface
        // wanted and carries the plan's maps of which views draw into it and which lead to them.
        const ComposeFilter filter{&g.surfaceOf, &g.reach, int(u.surface)};
        ctx.filter = &filter;
        g.root->draw(ctx);
        ++paints_;
        ++painted;
        pictures[u.group][u.surface] = keep(u.key, u.digest, std::move(*canvas).takeBitmap(), nextVersion++);
    }

    // Back to front.
    std::vector<Layer> layers;
    // An item is either one of the group's own pictures or a nested group, whose layers go in at
    // that point, which keeps the depth order. The lambda takes itself as an argument so that it
    // can recurse.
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
                // The window's own edge needs no copy: the renderer draws only what is inside.
                const Rect inWindow = intersection(layer.rect, {0, 0, window.width, window.height});
                if (!coversAll(shown, layer.rect) && !coversAll(shown, inWindow)) {
                    // Partly scrolled out of sight: the part in sight, a picture of its own.
                    const double px = k->bitmap.width() / layer.rect.width;
                    // Rounds outwards to whole pixels so that a partly shown one is kept. At 2
                    // pixels a point, a part from 10.3 to 60.2 gives x = 20 and w = 121 - 20 =
                    // 101.
                    const int x = int(std::floor((shown.x - layer.rect.x) * px));
                    const int y = int(std::floor((shown.y - layer.rect.y) * px));
                    const int w = int(std::ceil((shown.maxX() - layer.rect.x) * px)) - x;
                    const int h = int(std::ceil((shown.maxY() - layer.rect.y) * px)) - y;
                    const std::string cropKey = std::to_string(k->version) + "@" + std::to_string(x) + "," +
                                                std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
                    Crop& crop = crops_[cropKey];
                    // A new map entry has version 0, which means not cut yet; this needs
                    // nextVersion to start above 0. The key holds the source's version, so a
                    // repainted picture is cut again.
                    if (crop.version == 0) {
                        crop.bitmap = cropBitmap(k->bitmap, x, y, w, h);
                        crop.version = nextVersion++;
                    }
                    crop.lastUsed = pass_;
                    if (crop.bitmap.empty()) continue;
                    layer.bitmap = crop.bitmap;
                    // Worked back from the whole pixels, not from `shown`, so that the crop is not
                    // stretched: 101 pixels at 2 a point are 50.5 points.
                    layer.rect = {layer.rect.x + x / px, layer.rect.y + y / px, crop.bitmap.width() / px,
                                  crop.bitmap.height() / px};
                    layer.version = crop.version;
                }
            }
            layers.push_back(std::move(layer));
        }
    };
    emit(emit, 0);
    // Must follow emit, which marks the crops in use; those not used in this pass are dropped.
    forgetUnused();
    return layers;
}

}  // namespace qv::view
