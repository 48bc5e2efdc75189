#include "platform/scene/internal/LabelTextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneRenderer.h"
#include "platform/scene/internal/GpuTextureCache.h"

namespace qv {

LabelTextureCache::LabelTextureCache(GpuTextureCache& textures, RenderStats& stats) : textures_(textures), stats_(stats) {}

LabelTextureCache::~LabelTextureCache() { release(); }

void LabelTextureCache::release() {
    for (auto& [key, l] : labels_) {
        if (!l.slot && l.part.texture) SDL_DestroyTexture(l.part.texture);
    }
    labels_.clear();
    bytes_ = 0;
}

void LabelTextureCache::drop(Entry& entry) {
    if (entry.slot) {
        textures_.freeSlot(*entry.slot);
    } else {
        textures_.retire(entry.part.texture);
    }
}

const LabelTextureCache::Entry* LabelTextureCache::texture(const LabelText& label, double scale) {
    Key key{label.text, static_cast<int>(label.face), label.fontSize, scale};
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        const std::optional<Bitmap> picture = pictures_.draw(label, scale);
        if (!picture) return nullptr;
        const Bitmap& b = *picture;
        Entry l;
        const double boxWidth = label.boxWidth * scale, boxHeight = label.boxHeight * scale;
        l.slot = textures_.placeInAtlas(b);
        if (l.slot) {
            l.part = textures_.partOf(*l.slot);
            l.part.u1 = l.part.u0 + static_cast<float>(boxWidth / TextureAtlas::kPageSize);
            l.part.v1 = l.part.v0 + static_cast<float>(boxHeight / TextureAtlas::kPageSize);
        } else {
            l.part.texture = textures_.uploadBitmap(b);
            // Not kept: the label is tried again when next drawn (memory may be had by then).
            if (!l.part.texture) return nullptr;
            l.part.u1 = static_cast<float>(boxWidth / b.width());
            l.part.v1 = static_cast<float>(boxHeight / b.height());
        }
        l.part.texelsWide = boxWidth;
        l.part.texelsHigh = boxHeight;
        l.bytes = static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
        bytes_ += l.bytes;
        ++stats_.labelRenders;
        it = labels_.emplace(std::move(key), l).first;
    }
    Entry& entry = it->second;
    if (entry.lastUsed != textures_.frame()) ++entry.framesDrawn;
    entry.lastUsed = textures_.frame();
    return &entry;
}

void LabelTextureCache::collect(std::size_t boundBytes) {
    const std::uint64_t frame = textures_.frame();
    // Kept, a text that changes every frame would fill the atlas with its old texts, and the
    // pictures placed after them would lie on pages apart from those drawn next to them.
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.lastUsed < frame && it->second.framesDrawn <= kTransientFrames) {
            drop(it->second);
            bytes_ -= it->second.bytes;
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    while (bytes_ > boundBytes) {
        auto oldest = labels_.begin();
        for (auto it = labels_.begin(); it != labels_.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        if (oldest == labels_.end() || oldest->second.lastUsed == frame) break;  // all in this frame
        drop(oldest->second);
        bytes_ -= oldest->second.bytes;
        labels_.erase(oldest);
    }
}

}  // namespace qv
