#pragma once

#include <limits>
#include <string_view>

#include "platform/canvas/Font.h"
#include "platform/canvas/Path.h"

namespace qv {

// How a piece of text is set: face and size, letter spacing and digit widths.
struct TextStyle {
    Font font;
    double kerning = 0;          // points added after every character
    bool tabularDigits = false;  // every digit as wide as every other (timers, scores)
};

// Where the text may go and what happens when it does not fit.
struct TextFit {
    double maxWidth = std::numeric_limits<double>::infinity();
    // 1: one line; n > 1: wrapped at word boundaries onto at most n lines, the last cut with
    // an ellipsis; 0: wrapped onto as many lines as it needs.
    int maxLines = 1;
    // One line only: the text is set at the largest scale between this and 1 at which it
    // fits; if it does not fit even at this scale it is cut with an ellipsis there.
    double minimumScale = 1;
    // Lines within the block (a block narrower than maxWidth is as wide as its widest line).
    TextAlign align = TextAlign::left;
};

// Text laid out and turned into glyph outlines, ready to be filled or used as a clip.
// Coordinates grow downward from the block's top-left corner, as a screen's layout has them;
// place the block with a transform whose y axis points down.
struct TextBlock {
    Path outline;
    double width = 0;     // of the widest line, spacing included
    double height = 0;    // line boxes from the top of the first to the bottom of the last
    double baseline = 0;  // of the first line, from the top
    double scale = 1;     // the size actually used, as a fraction of the style's
    int lines = 0;
    bool truncated = false;  // cut with an ellipsis

    bool empty() const { return outline.empty(); }
};

// Lays out UTF-8 text (broken sequences become replacement characters). Safe from any thread.
TextBlock layoutText(std::string_view text, const TextStyle& style, const TextFit& fit = {});

}  // namespace qv
