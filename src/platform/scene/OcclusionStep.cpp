/*
 * Finds the large opaque pictures of a frame and works out which parts of an earlier quad stay
 * visible beside one of them. `find` rebuilds the list for the frame and must run before
 * `visibleParts` is asked. The list keeps drawing order, and each entry holds its item's index and
 * the pixels it covers.
 */
#include "platform/scene/internal/OcclusionStep.h"

#include "platform/scene/internal/GpuTextureCache.h"

namespace qv {

void OcclusionStep::find(const std::vector<DrawItem>& items, const std::vector<PixelQuad>& quads, bool premultiplied,
                         GpuTextureCache& textures) {
    occluders_.clear();
    if (!premultiplied) return;  // the software renderer's blending is left exactly as it is
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // The negated comparisons also skip an item whose blend factor or alpha is NaN.
        if (!item.texture || item.blendMode != BlendMode::normal || !(item.colorBlendFactor <= 0) ||
            !(item.color.a >= 1)) {
            continue;
        }
        const std::optional<PixelRect> covered = coveredPixels(pointsOf(quads[i]));
        if (!covered || covered->area() < kOcclusionPixels) continue;
        if (textures.drawsOpaque(*item.texture)) occluders_.push_back({i, *covered});
    }
}

// `from` indexes the occluders, not the items. An empty list means the quad is hidden whole;
// nullopt means no clipping is worth it.
std::optional<std::vector<PixelRect>> OcclusionStep::visibleParts(const PixelQuad& quad, std::size_t from) const {
    if (from >= occluders_.size()) return std::nullopt;
    const PixelRect touched = touchedPixels(pointsOf(quad));
    if (touched.area() < kOcclusionPixels) return std::nullopt;
    std::optional<std::vector<PixelRect>> best;
    // Worth the clipped draws only when it saves a good part.
    long long bestArea = touched.area() / 2;
    for (std::size_t k = from; k < occluders_.size(); ++k) {
        std::vector<PixelRect> parts = outside(touched, occluders_[k].second);
        long long area = 0;
        for (const PixelRect& p : parts) area += p.area();
        // Of 1000 touched pixels, fewer than 500 must remain. Only one occluder is used, never
        // several together.
        if (area < bestArea) {
            bestArea = area;
            best = std::move(parts);
        }
    }
    return best;
}

}  // namespace qv
