#pragma once

// The textures of the labels drawn, keyed by text, face, size and scale, kept within a bound
// of bytes (SceneRenderer::kLabelCacheBytes), the least recently drawn going first. Their
// textures come from, and go back to, the GPU texture cache's spares.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/scene/DrawList.h"

namespace qv {

class GpuTextureCache;
struct RenderStats;

class LabelTextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        float uMax = 1;
        float vMax = 1;
        std::uint64_t lastUsed = 0;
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
    // Lets the least recently drawn go beyond the bound (never those of this frame).
    void collect(std::size_t boundBytes);
    void release();

    std::size_t count() const { return labels_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    using Key = std::tuple<std::string, int, double, double>;

    GpuTextureCache& textures_;
    RenderStats& stats_;
    std::map<Key, Entry> labels_;
    std::size_t bytes_ = 0;
};

}  // namespace qv
