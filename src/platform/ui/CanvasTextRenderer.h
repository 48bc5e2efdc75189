#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/canvas/Canvas.h"
#include "platform/ui/TextStyle.h"

namespace qv::ui {

// Sets text with the canvas layer's own text drawing: the game's fonts, kerning placed
// character by character. Gradient fills are painted in the gradient's middle colour and
// tabular digits are the font's own (the dedicated text painter does both properly).
class CanvasTextRenderer : public TextRenderer {
public:
    CanvasTextRenderer();
    double lineWidth(std::string_view text, const TextStyle& style, double scale) override;
    LineMetrics metrics(const TextStyle& style, double scale) override;
    void drawLine(Canvas& canvas, std::string_view text, const TextStyle& style, double scale, Point baseline,
                  Rect box, const std::vector<Shadow>& shadows) override;

private:
    double naturalWidth(std::string_view text, const Font& font);
    std::optional<Canvas> scratch_;
    std::map<std::tuple<int, double, std::string>, double> widths_;
};

}  // namespace qv::ui
