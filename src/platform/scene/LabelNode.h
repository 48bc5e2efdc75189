#pragma once

#include <string>

#include "platform/canvas/Color.h"
#include "platform/canvas/Font.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/Node.h"

namespace qv {

enum class LabelHorizontalAlignment { left, center, right };

// One line of text, vertically centred on the node's position; horizontally its left end,
// centre or right end sits there by `horizontalAlignmentMode`. The renderer draws the text
// once per (text, font, size, pixel scale) into a cached texture and tints it with
// `fontColor` (alpha included), so changing the colour or alpha costs nothing.
class LabelNode : public Node {
public:
    LabelNode() = default;
    // fontName is one of the game's face names ("AvenirNext-Heavy", "Menlo-Bold", ...).
    LabelNode(std::string text, std::string fontName, double fontSize, Color fontColor,
              LabelHorizontalAlignment alignment = LabelHorizontalAlignment::center);

    std::string text;
    std::string fontName = "AvenirNext-Medium";
    double fontSize = 32;
    Color fontColor = Color::white();
    LabelHorizontalAlignment horizontalAlignmentMode = LabelHorizontalAlignment::center;

    // The text's measured advance width in points (0 for empty text).
    double width() const;
    // Its line height (ascent plus descent) in points.
    double height() const;

    // The text's box (without the texture's padding).
    Rect frame() const override;
    void appendDraws(const NodeFrame& frame, DrawList& out) const override;

    // Room around the text in the label's texture, so antialiased edges are not cut off.
    static constexpr double kPadding = 2;

private:
    const LabelText& measured() const;
    // Where the box's left edge sits, as a fraction of its width.
    double anchorX(double boxWidth) const;

    mutable LabelText measured_;
    mutable std::string measuredFontName_;
    mutable bool hasMeasured_ = false;
};

}  // namespace qv
