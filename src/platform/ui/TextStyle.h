#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Paint.h"

namespace qv::ui {

// How a text element is set.
struct TextStyle {
    Font font;
    Color color = Color::white();
    std::optional<Paint> fill;  // a gradient over the text's box instead of `color`
    double kerning = 0;         // points added after every character
    TextAlign alignment = TextAlign::left;  // of the lines within the text's box
    int lineLimit = 0;          // 0: as many lines as the text needs; else a longer text ends in "…"
    double minimumScale = 1;    // one line: the text may shrink down to this scale before it is cut
    bool tabularDigits = false;
    bool wraps = true;          // false: one line, cut with "…" when too long

    static TextStyle named(const std::string& fontName, double size, Color color) {
        return {.font = {Font::faceNamed(fontName), size}, .color = color};
    }
};

// Metrics of one line of a font at some size.
struct LineMetrics {
    double ascent = 0;
    double descent = 0;
    double lineHeight = 0;  // baseline to baseline
};

// The glyph-level work behind text elements: measuring and drawing one unbroken line. The
// layer breaks lines, shrinks and cuts on its own (TextLayout); a renderer only sets runs.
// `scale` multiplies the font size and the kerning (the shrink of a one-line text).
class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    virtual double lineWidth(std::string_view text, const TextStyle& style, double scale) = 0;
    virtual LineMetrics metrics(const TextStyle& style, double scale) = 0;
    // Draws the line with the left end of its baseline at `baseline` (window points, y down).
    // `box` is the whole text's box, which a gradient fill spans. The shadows are cast first.
    virtual void drawLine(Canvas& canvas, std::string_view text, const TextStyle& style, double scale,
                          Point baseline, Rect box, const std::vector<Shadow>& shadows) = 0;
};

// A text broken into lines for a width.
struct TextLayout {
    std::vector<std::string> lines;
    double scale = 1;       // the font scale chosen (below 1 only for a shrinking one-line text)
    Size size;              // the box the lines need
    LineMetrics metrics;    // at `scale`
    std::vector<double> lineWidths;

    // Lays `text` out for `maxWidth` (none: one line per hard break, never cut).
    static TextLayout make(TextRenderer& renderer, std::string_view text, const TextStyle& style,
                           std::optional<double> maxWidth);
};

// Cuts `text` at a character boundary so that it plus "…" fits `maxWidth`; "…" alone when
// nothing fits.
std::string truncateWithEllipsis(TextRenderer& renderer, std::string_view text, const TextStyle& style,
                                 double scale, double maxWidth);

}  // namespace qv::ui
