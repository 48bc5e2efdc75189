#pragma once

// One frame of a scene flattened into quads, sorted back to front.
//
// The renderer turns each item into GPU draws; tests read the list to check order and
// placement without rasterising anything.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/canvas/Texture.h"
#include "platform/canvas/Color.h"
#include "platform/canvas/Font.h"
#include "platform/scene/Node.h"

namespace qv {

class Scene;

// Text to be drawn from the label cache: what decides its pixels (the colour is a tint).
struct LabelText {
    std::string text;
    FontFace face = FontFace::regular;
    double fontSize = 0;
    // The label's box in points around its text: the texture covers exactly this box.
    double boxWidth = 0;
    double boxHeight = 0;
    double baseline = 0;  // from the box's bottom edge
    // Printable ASCII in a monospaced face: each character takes one advance, so the box
    // follows from the text's length and each character's pixels from its place alone.
    bool monospaced = false;
};

struct DrawItem {
    // Corners in scene points, in the order bottom-left, bottom-right, top-right, top-left of
    // the picture (so a flipped node simply lists them mirrored).
    std::array<Point, 4> corners;
    // Either a texture, a label, or neither (a plain colour quad).
    const TextureRef* texture = nullptr;
    const LabelText* label = nullptr;
    // Straight colour; its alpha already holds every inherited alpha.
    Color color;
    // 0: the texture's own colours; 1: its silhouette in `color`; between: the blend of both.
    double colorBlendFactor = 0;
    BlendMode blendMode = BlendMode::normal;
    double depth = 0;
    std::size_t order = 0;
};

class DrawList {
public:
    // Walks the scene's visible nodes and sorts their drawings by depth, tree order breaking
    // ties. The list refers to the nodes' textures and labels: use it before they change.
    void build(const Scene& scene);

    const std::vector<DrawItem>& items() const { return items_; }

    // For nodes' appendDraws.
    void add(const DrawItem& item) { items_.push_back(item); }
    std::size_t nextOrder() { return order_++; }

private:
    void visit(const Node& node, const NodeFrame& parent);

    std::vector<DrawItem> items_;
    std::vector<const Node*> emitters_;
    std::size_t order_ = 0;
};

// The quad of a w x h picture anchored at (ax, ay) in a node's space, mapped to the scene.
std::array<Point, 4> anchoredQuad(const Transform& toScene, double width, double height, double anchorX,
                                  double anchorY);

}  // namespace qv
