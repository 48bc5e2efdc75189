/*
 * Measures and draws single lines of text. Measuring goes through a 1 by 1 scratch canvas, and
 * natural widths are remembered by face, scaled size and text. Kerning is added here and not by
 * the font: lineWidth adds it to the natural width, and drawLine shifts each character by the
 * kerning gathered before it.
 */
#include "platform/ui/CanvasTextRenderer.h"

#include "platform/ui/Paint.h"

namespace qv::ui {

namespace {

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
    // once.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

Font scaled(const Font& font, double scale) { return {font.face, font.size * scale}; }

}  // namespace

CanvasTextRenderer::CanvasTextRenderer() : scratch_(Canvas::create(1, 1)) {}

double CanvasTextRenderer::naturalWidth(std::string_view text, const Font& font) {
    if (text.empty() || !scratch_) return 0;
    auto key = std::make_tuple(int(font.face), font.size, std::string(text));
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    // Bounds the memory: a miss with more than 20000 widths held drops them all, and they are
    // measured again as needed.
    if (widths_.size() > 20000) widths_.clear();
    const double w = scratch_->measureText(text, font).width;
    widths_.emplace(std::move(key), w);
    return w;
}

double CanvasTextRenderer::lineWidth(std::string_view text, const TextStyle& style, double scale) {
    // Kerning follows the last character too: 4 characters with kerning 0.5 at scale 2 add 4.
    return naturalWidth(text, scaled(style.font, scale)) + style.kerning * scale * double(characterCount(text));
}

LineMetrics CanvasTextRenderer::metrics(const TextStyle& style, double scale) {
    if (!scratch_) return {};
    // A fixed sample gives lines of one style the same height whatever their text.
    const TextMetrics m = scratch_->measureText("Hg", scaled(style.font, scale));
    return {m.ascent, m.descent, m.ascent + m.descent};
}

void CanvasTextRenderer::drawLine(Canvas& canvas, std::string_view text, const TextStyle& style, double scale,
                                  Point baseline, Rect box, const std::vector<Shadow>& shadows) {
    (void)box;
    const Font font = scaled(style.font, scale);
    const Color color = style.fill ? style.fill->representative() : style.color;
    const double kerning = style.kerning * scale;
    const auto drawGlyphs = [&](Canvas& c, Color inColor) {
        if (kerning == 0) {
            painting::drawTextLine(c, text, baseline, font, inColor);
            return;
        }
        std::size_t start = 0, index = 0;
        while (start < text.size()) {
            std::size_t end = start + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
            // Every prefix becomes a cache entry of its own, so a new line of 30 characters can
            // add 29 widths.
            const double x = baseline.x + naturalWidth(text.substr(0, start), font) + kerning * double(index);
            painting::drawTextLine(c, text.substr(start, end - start), {x, baseline.y}, font, inColor);
            start = end;
            ++index;
        }
    };
    for (const Shadow& s : shadows) {
        painting::castShadow(canvas, s, [&](Canvas& c) { drawGlyphs(c, Color::black(color.a)); });
    }
    drawGlyphs(canvas, color);
}

}  // namespace qv::ui
