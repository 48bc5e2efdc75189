#include "platform/ui/LayerSprites.h"

#include <algorithm>

#include "platform/canvas/Texture.h"
#include "platform/scene/SpriteNode.h"

namespace qv::view {

namespace {

// Nothing drawn at all: a layer like that (the game screen's interface while the run plays)
// costs the renderer a full-window blend for nothing.
bool isBlank(const Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride());
        for (int x = 0; x < bitmap.width(); ++x) {
            if ((row[x] >> 24) != 0) return false;  // alpha, in native byte order
        }
    }
    return true;
}

// Small pictures out of sight (the other end of a press, a card's other look) keep their
// textures a while, so that showing them again uploads nothing; whole-window ones go at once.
constexpr std::size_t kKeptUnshown = 16;
constexpr std::uint64_t kKeptShows = 600;

}  // namespace

void LayerSprites::forgetUnshown(Size windowPoints) {
    const double small = windowPoints.width * windowPoints.height / 4;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> kept;  // last shown, version
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        const Picture& p = it->second;
        const bool keep = p.shown || (p.texture && p.texture->width() * p.texture->height() <= small &&
                                      p.lastShown + kKeptShows >= shows_);
        if (!keep) {
            it = pictures_.erase(it);
            continue;
        }
        if (!p.shown) kept.push_back({p.lastShown, it->first});
        ++it;
    }
    if (kept.size() <= kKeptUnshown) return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + kKeptUnshown < kept.size(); ++i) pictures_.erase(kept[i].second);
}

LayerSprites::LayerSprites() : root_(std::make_shared<Node>()) { root_->name = "interface"; }

void LayerSprites::show(const std::vector<Layer>& layers, Size windowPoints) {
    while (sprites_.size() > layers.size()) {
        sprites_.back()->removeFromParent();
        sprites_.pop_back();
    }
    while (sprites_.size() < layers.size()) {
        auto sprite = std::make_shared<SpriteNode>();
        root_->addChild(sprite);
        sprites_.push_back(sprite);
    }
    ++shows_;
    for (auto& [version, picture] : pictures_) picture.shown = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer& layer = layers[i];
        auto [it, fresh] = pictures_.try_emplace(layer.version);
        Picture& picture = it->second;
        picture.shown = true;
        picture.lastShown = shows_;
        if (fresh && !layer.bitmap.empty() && !isBlank(layer.bitmap)) {
            picture.texture = std::make_shared<const Texture>(layer.bitmap, layer.rect.width, layer.rect.height);
            ++texturesMade_;
        }
        SpriteNode& s = *sprites_[i];
        s.texture = picture.texture;
        s.name = layer.name;
        s.size = {layer.rect.width, layer.rect.height};
        s.anchorPoint = {0.5, 0.5};
        // Scene points have y up.
        s.position = {layer.rect.midX(), windowPoints.height - layer.rect.midY()};
        s.alpha = layer.opacity;
        // At no opacity it is drawn as nothing, but the renderer makes its texture ready (a
        // screen about to fade in).
        s.isHidden = !picture.texture;
    }
    forgetUnshown(windowPoints);
}

}  // namespace qv::view
