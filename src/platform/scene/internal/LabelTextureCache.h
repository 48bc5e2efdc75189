#pragma once

// The textures of the labels drawn, keyed by text, face, size and scale, kept within a bound
// of bytes (SceneRenderer::kLabelCacheBytes), the least recently drawn going first. A small
// label is placed on the GPU texture cache's atlas, any other gets a texture from, and gives it
// back to, its spares.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/scene/DrawList.h"
#include "platform/scene/internal/LabelPictures.h"
#include "platform/scene/internal/TextureAtlas.h"
#include "platform/scene/internal/TexturePart.h"

namespace qv {

class GpuTextureCache;
struct RenderStats;

class LabelTextureCache {
public:
    struct Entry {
        // The label's box (its bitmap is rounded up to whole pixels).
        TexturePart part;
        std::optional<TextureAtlas::Slot> slot;  // when on the atlas
        std::uint64_t lastUsed = 0;
        int framesDrawn = 0;
        std::size_t bytes = 0;
    };

    // Label renders are counted in `stats`.
    LabelTextureCache(GpuTextureCache& textures, RenderStats& stats);
    ~LabelTextureCache();
    LabelTextureCache(const LabelTextureCache&) = delete;
    LabelTextureCache& operator=(const LabelTextureCache&) = delete;

    // The label's texture at `scale` pixels per point, drawn when not kept; none when it
    // cannot be made.
    const Entry* texture(const LabelText& label, double scale);
    // Lets go the labels shown for a frame or two that are gone (a timer's texts), and the
    // least recently drawn beyond the bound (never those of this frame).
    void collect(std::size_t boundBytes);
    void release();

    std::size_t count() const { return labels_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    // A label drawn in no more frames than this is let go once it is not drawn.
    static constexpr int kTransientFrames = 2;
    using Key = std::tuple<std::string, int, double, double>;

    GpuTextureCache& textures_;
    RenderStats& stats_;
    LabelPictures pictures_;
    std::map<Key, Entry> labels_;
    std::size_t bytes_ = 0;

    void drop(Entry& entry);
};

}  // namespace qv
