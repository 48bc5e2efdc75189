/*
 * Measures a line of text and places it on its node. The sizes, the frame and the drawing all rest
 * on one cached measurement, brought up to date when the text, font name or size no longer matches
 * it. The cached box has padding on every side: the sizes given to callers leave it out, while the
 * draw item keeps it and moves its anchor to make up for it.
 */
#include "platform/scene/LabelNode.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Canvas.h"

namespace qv {

LabelNode::LabelNode(std::string t, std::string font, double size, Color colour, LabelHorizontalAlignment alignment)
    : text(std::move(t)), fontName(std::move(font)), fontSize(size), fontColor(colour),
      horizontalAlignmentMode(alignment) {}

namespace {

bool printableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

const LabelText& LabelNode::measured() const {
    const bool sameFont = hasMeasured_ && measuredFontName_ == fontName && measured_.fontSize == fontSize;
    if (sameFont && measured_.text == text) return measured_;
    // A text that changes in place every frame (the run's timer) keeps its box: laying text out
    // costs a frame a tenth of a millisecond or more.
    if (sameFont && measured_.monospaced && text.size() == measured_.text.size() && printableAscii(text)) {
        // Only the characters are replaced: with equal advances, going from "10:59" to "11:00"
        // leaves the box and baseline as they were. A change of length, or a character outside
        // printable ASCII, is measured afresh.
        measured_.text = text;
        return measured_;
    }
    hasMeasured_ = true;
    measuredFontName_ = fontName;
    measured_.text = text;
    measured_.face = Font::faceNamed(fontName);
    measured_.fontSize = fontSize;
    measured_.monospaced = false;
    TextMetrics m;
    const bool measurable = !text.empty() && std::isfinite(fontSize) && fontSize > 0;
    if (measurable) {
        if (auto canvas = Canvas::create(1, 1)) {
            const Font font{measured_.face, fontSize};
            m = canvas->measureText(text, font);
            measured_.monospaced = printableAscii(text) && canvas->monospaced(font);
        }
    }
    measured_.boxWidth = m.width + 2 * kPadding;
    measured_.boxHeight = m.ascent + m.descent + 2 * kPadding;
    // Counted up from the bottom of the padded box: a descent of 5 puts the baseline at 7.
    measured_.baseline = m.descent + kPadding;
    return measured_;
}

double LabelNode::width() const { return measured().boxWidth - 2 * kPadding; }

double LabelNode::height() const { return measured().boxHeight - 2 * kPadding; }

// The text's own edge, not the padding's, lands on the node's position: in a box 104 wide, left
// gives 2 / 104, about 0.019, and right about 0.981.
double LabelNode::anchorX(double boxWidth) const {
    switch (horizontalAlignmentMode) {
        case LabelHorizontalAlignment::left: return kPadding / boxWidth;
        case LabelHorizontalAlignment::right: return 1 - kPadding / boxWidth;
        case LabelHorizontalAlignment::center: break;
    }
    return 0.5;
}

Rect LabelNode::frame() const {
    const double w = width();
    const double h = height();
    return boundsOf(w, h, horizontalAlignmentMode == LabelHorizontalAlignment::left    ? 0
                          : horizontalAlignmentMode == LabelHorizontalAlignment::right ? 1
                                                                                       : 0.5,
                    0.5);
}

void LabelNode::appendDraws(const NodeFrame& frame, DrawList& out) const {
    const LabelText& m = measured();
    if (m.boxWidth <= 2 * kPadding) return;
    DrawItem item;
    item.corners = anchoredQuad(frame.toScene, m.boxWidth, m.boxHeight, anchorX(m.boxWidth), 0.5);
    // The item carries a pointer to this node's cached measurement, so it is good only while the
    // node lives.
    item.label = &m;
    item.color = fontColor.withAlpha(fontColor.a * frame.alpha);
    item.depth = frame.depth;
    item.order = frame.order;
    out.add(item);
}

}  // namespace qv
