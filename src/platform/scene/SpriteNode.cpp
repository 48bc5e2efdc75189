/*
 * Turns a sprite into at most one draw item: the frame gives the transform, depth, order and
 * alpha, and a null texture makes it a plain rectangle.
 */
#include "platform/scene/SpriteNode.h"

#include "platform/scene/DrawList.h"

namespace qv {

SpriteNode::SpriteNode(TextureRef t) : texture(std::move(t)) {
    if (texture) size = {texture->width(), texture->height()};
}

SpriteNode::SpriteNode(TextureRef t, Size s) : texture(std::move(t)), size(s) {}

SpriteNode::SpriteNode(Color c, Size s) : size(s), color(c) {}

void SpriteNode::appendDraws(const NodeFrame& frame, DrawList& out) const {
    if (texture && texture->empty()) return;
    DrawItem item;
    item.corners = anchoredQuad(frame.toScene, size.width, size.height, anchorPoint.x, anchorPoint.y);
    if (texture) {
        // The item points at this node's own texture member, so the node must stay alive and in
        // place until the list has been drawn.
        item.texture = &texture;
        item.color = color.withAlpha(frame.alpha);
        item.colorBlendFactor = colorBlendFactor;
    } else {
        item.color = color.withAlpha(color.a * frame.alpha);
    }
    item.blendMode = blendMode;
    item.depth = frame.depth;
    item.order = frame.order;
    out.add(item);
}

}  // namespace qv
