#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/UiHost.h"

namespace qv {
class SpriteNode;
}

namespace qv::view {

// Shows the interface's layers through the scene renderer: one full-window sprite per layer
// under one node, which goes into the window's scene above everything else. A layer's
// picture becomes a new texture only when its version changes, so an interface at rest
// uploads nothing, and a layer with nothing drawn on it is not shown at all.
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
    struct Shown {
        std::shared_ptr<SpriteNode> sprite;
        std::uint64_t version = 0;
        bool blank = false;  // nothing drawn: no texture, not shown
    };
    NodeRef root_;
    std::vector<Shown> shown_;
    std::uint64_t texturesMade_ = 0;
};

}  // namespace qv::view
