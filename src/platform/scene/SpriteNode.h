#pragma once

#include "platform/canvas/Color.h"
#include "platform/canvas/Texture.h"
#include "platform/scene/Node.h"

namespace qv {

// A rectangle showing a texture, or a plain colour when it has none.
//
// The texture is stretched over `size` (independent of the texture's own size), placed so
// that `anchorPoint` (fractions of the size, (0.5, 0.5) the centre) sits at the node's
// position. With a texture, `color` only shows through `colorBlendFactor`: 0 draws the
// texture's own colours, 1 its silhouette in `color`, and values between blend the two
// (a blend toward the colour, not a multiply). Without a texture the rectangle is filled
// with `color`, its alpha included. An empty texture draws nothing.
class SpriteNode : public Node {
public:
    SpriteNode() = default;
    // A sprite of the texture at the texture's own point size.
    explicit SpriteNode(TextureRef texture);
    SpriteNode(TextureRef texture, Size size);
    // A plain colour rectangle.
    SpriteNode(Color color, Size size);

    TextureRef texture;
    Size size;
    Point anchorPoint{0.5, 0.5};
    Color color = Color::white();
    double colorBlendFactor = 0;
    BlendMode blendMode = BlendMode::normal;

    Rect frame() const override { return boundsOf(size.width, size.height, anchorPoint.x, anchorPoint.y); }
    void appendDraws(const NodeFrame& frame, DrawList& out) const override;
};

}  // namespace qv
