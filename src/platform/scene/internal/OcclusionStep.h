#pragma once

// The frame's occluders: opaque pictures (with blending of premultiplied colour, an opaque texel
// simply replaces what is below it) drawn whole and straight, which hide what came before them.
// What they hide is drawn only in the parts outside (Occlusion.h).

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/DrawList.h"
#include "platform/scene/Occlusion.h"
#include "platform/scene/internal/PixelQuad.h"

namespace qv {

class GpuTextureCache;

// Pictures this large are looked at for hiding what is below them, and for being hidden.
constexpr long long kOcclusionPixels = 256 * 256;

class OcclusionStep {
public:
    // Finds the occluders among the items (at `quads`, their corners in pixels). Without
    // premultiplied blending there are none: the software renderer's blending is left exactly
    // as it is.
    void find(const std::vector<DrawItem>& items, const std::vector<PixelQuad>& quads, bool premultiplied,
              GpuTextureCache& textures);

    std::size_t size() const { return occluders_.size(); }
    // The index of the item that is the k-th occluder.
    std::size_t itemOf(std::size_t k) const { return occluders_[k].first; }

    // Where item i (at `quad`) is still to be drawn given the occluders from index `from` on,
    // all drawn after it: none when no occluder hides much of it (draw it whole), else the parts
    // outside the one that hides most (empty when it hides it all).
    std::optional<std::vector<PixelRect>> visibleParts(const PixelQuad& quad, std::size_t from) const;

private:
    // Item index, the pixels it covers whole.
    std::vector<std::pair<std::size_t, PixelRect>> occluders_;
};

}  // namespace qv
