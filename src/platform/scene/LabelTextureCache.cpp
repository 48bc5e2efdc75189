#include "platform/scene/internal/LabelTextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Canvas.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/scene/internal/GpuTextureCache.h"

namespace qv {

LabelTextureCache::LabelTextureCache(GpuTextureCache& textures, RenderStats& stats) : textures_(textures), stats_(stats) {}

LabelTextureCache::~LabelTextureCache() { release(); }

void LabelTextureCache::release() {
    for (auto& [key, l] : labels_) {
        if (l.texture) SDL_DestroyTexture(l.texture);
    }
    labels_.clear();
    bytes_ = 0;
}

const LabelTextureCache::Entry* LabelTextureCache::texture(const LabelText& label, double scale) {
    Key key{label.text, static_cast<int>(label.face), label.fontSize, scale};
    auto it = labels_.find(key);
    if (it == labels_.end()) {
        const double pw = std::ceil(label.boxWidth * scale);
        const double ph = std::ceil(label.boxHeight * scale);
        auto canvas = Canvas::create(static_cast<std::int64_t>(std::max(1.0, pw)),
                                     static_cast<std::int64_t>(std::max(1.0, ph)));
        if (!canvas) return nullptr;
        canvas->scale(scale, scale);
        // The box sits against the top edge of the (rounded up) bitmap.
        const double lift = canvas->pixelHeight() / scale - label.boxHeight;
        canvas->drawText(label.text, {LabelNode::kPadding, label.baseline + lift}, Font{label.face, label.fontSize},
                         Color::white());
        const Bitmap b = std::move(*canvas).takeBitmap();
        Entry l;
        l.texture = textures_.uploadBitmap(b);
        // Not kept: the label is tried again when next drawn (memory may be had by then).
        if (!l.texture) return nullptr;
        l.uMax = static_cast<float>(label.boxWidth * scale / b.width());
        l.vMax = static_cast<float>(label.boxHeight * scale / b.height());
        l.bytes = static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height()) * 4;
        bytes_ += l.bytes;
        ++stats_.labelRenders;
        it = labels_.emplace(std::move(key), l).first;
    }
    it->second.lastUsed = textures_.frame();
    return &it->second;
}

void LabelTextureCache::collect(std::size_t boundBytes) {
    const std::uint64_t frame = textures_.frame();
    while (bytes_ > boundBytes) {
        auto oldest = labels_.begin();
        for (auto it = labels_.begin(); it != labels_.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        if (oldest == labels_.end() || oldest->second.lastUsed == frame) break;  // all in this frame
        textures_.retire(oldest->second.texture);
        bytes_ -= oldest->second.bytes;
        labels_.erase(oldest);
    }
}

}  // namespace qv
