#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/canvas/TextLayout.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Paint.h"

namespace qv::view {

// How a text element is set and painted.
struct TextSpec {
    TextStyle style;                       // face, size, kerning, tabular digits
    Color color = Color::white();
    std::optional<Paint> fill;             // a gradient over the text's box instead of `color`
    TextAlign alignment = TextAlign::left; // of the lines within the text's box
    int lineLimit = 0;                     // 0: as many lines as it needs; 1: one line; n: cut with "…"
    double minimumScale = 1;               // one line: may shrink down to this before it is cut

    static TextSpec named(const std::string& fontName, double size, Color color) {
        return {.style = {.font = {Font::faceNamed(fontName), size}}, .color = color};
    }
};

// Text blocks laid out once and kept: layout asks for the same text at the same width many
// times over, and a screen at rest lays out nothing. Least recently used blocks go first.
class TextCache {
public:
    explicit TextCache(std::size_t capacity = 4096) : capacity_(capacity) {}
    const TextBlock& layout(std::string_view text, const TextSpec& spec, double maxWidth);
    std::size_t size() const { return blocks_.size(); }

private:
    using Entry = std::pair<std::string, TextBlock>;
    std::size_t capacity_;
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> blocks_;
};

// The fit a text element asks of the layout for a width.
TextFit textFit(const TextSpec& spec, double maxWidth);

}  // namespace qv::view
