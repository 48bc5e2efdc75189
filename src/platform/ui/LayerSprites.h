#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiHost.h"

namespace qv {
class SpriteNode;
}

namespace qv::view {

// Shows the interface's layers through the scene renderer: one sprite per layer, over the
// layer's rectangle, under one node, which goes into the window's scene above everything
// else. A picture becomes a texture once, when its version is first shown, and keeps it
// while it is shown (moved, scaled, faded or in another place in the order), so an interface
// at rest or in motion uploads nothing; a picture with nothing drawn on it is not shown.
class LayerSprites {
public:
    LayerSprites();

    // The node to add to the scene (scene points, origin bottom-left, y up).
    const NodeRef& node() const { return root_; }
    // Makes the sprites show `layers` in a window of `windowPoints`.
    void show(const std::vector<Layer>& layers, Size windowPoints);
    // Textures made so far (for tests of the at-rest cost).
    std::uint64_t texturesMade() const { return texturesMade_; }

private:
    void forgetUnshown(Size windowPoints);
    struct Picture {
        TextureRef texture;  // none: nothing drawn on it
        bool shown = false;
        std::uint64_t lastShown = 0;
    };
    NodeRef root_;
    std::vector<std::shared_ptr<SpriteNode>> sprites_;
    std::unordered_map<std::uint64_t, Picture> pictures_;  // by version
    std::uint64_t texturesMade_ = 0;
    std::uint64_t shows_ = 0;
};

}  // namespace qv::view
