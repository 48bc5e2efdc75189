#include "platform/ui/LayerSprites.h"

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

}  // namespace

LayerSprites::LayerSprites() : root_(std::make_shared<Node>()) { root_->name = "interface"; }

void LayerSprites::show(const std::vector<Layer>& layers, Size windowPoints) {
    while (shown_.size() > layers.size()) {
        shown_.back().sprite->removeFromParent();
        shown_.pop_back();
    }
    while (shown_.size() < layers.size()) {
        auto sprite = std::make_shared<SpriteNode>();
        root_->addChild(sprite);
        shown_.push_back({sprite, 0, false});
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Layer& layer = layers[i];
        Shown& s = shown_[i];
        if (s.version != layer.version || (!s.sprite->texture && !s.blank)) {
            s.version = layer.version;
            s.blank = isBlank(layer.bitmap);
            s.sprite->texture = nullptr;
            if (!s.blank) {
                s.sprite->texture = std::make_shared<const Texture>(layer.bitmap, windowPoints.width, windowPoints.height);
                ++texturesMade_;
            }
        }
        s.sprite->name = layer.name;
        s.sprite->size = {windowPoints.width, windowPoints.height};
        s.sprite->anchorPoint = {0.5, 0.5};
        s.sprite->position = {windowPoints.width / 2, windowPoints.height / 2};
        s.sprite->alpha = layer.opacity;
        s.sprite->isHidden = !(layer.opacity > 0) || layer.bitmap.empty() || s.blank;
    }
}

}  // namespace qv::view
