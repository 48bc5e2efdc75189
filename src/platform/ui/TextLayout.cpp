/*
 * Breaks, shrinks and cuts text into lines, with every width taken from the renderer. A one-line
 * text is first shrunk and then cut; other text is split at hard breaks, wrapped at spaces when
 * the width is bounded, and cut at the line limit. The line widths, metrics and box are measured
 * last, from the final lines and scale.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui/TextStyle.h"

namespace qv::ui {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Byte offsets where characters start (and the end), so texts are cut between characters.
std::vector<std::size_t> characterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and start no character: "aé" takes three
        // bytes and gives 0, 1 and 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

// Gives at least one part, and an empty one between neighbouring separators: "a  b" gives "a", ""
// and "b". The parts view the caller's text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

// Greedy line breaking at spaces; a word wider than the line is broken between characters.
std::vector<std::string> wrapParagraph(TextRenderer& r, std::string_view paragraph, const TextStyle& style,
                                       double width) {
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view word : split(paragraph, ' ')) {
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // An empty word on an empty line is accepted whatever the width, so leading spaces add
        // nothing to the line.
        if (r.lineWidth(candidate, style, 1) <= width || (line.empty() && word.empty())) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
        std::string rest(word);
        // With characters 20 wide and a width of 50, "abcde" gives the lines "ab" and "cd", and
        // "e" stays open for the next word to join.
        while (!rest.empty() && r.lineWidth(rest, style, 1) > width) {
            const std::vector<std::size_t> starts = characterStarts(rest);
            std::size_t fit = starts[1];  // at least one character per line
            for (std::size_t i = 2; i < starts.size(); ++i) {
                if (r.lineWidth(std::string_view(rest).substr(0, starts[i]), style, 1) > width) break;
                fit = starts[i];
            }
            lines.push_back(rest.substr(0, fit));
            rest.erase(0, fit);
        }
        line = rest;
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    lines.push_back(line);
    return lines;
}

}  // namespace

std::string truncateWithEllipsis(TextRenderer& renderer, std::string_view text, const TextStyle& style, double scale,
                                 double maxWidth) {
    const std::vector<std::size_t> starts = characterStarts(text);
    // The longest prefix that fits with the ellipsis, found by bisection over characters.
    std::size_t lo = 0, hi = starts.size() - 1;
    while (lo < hi) {
        // Rounded up so that the range shrinks each time: with lo 0 and hi 1, rounding down would
        // test 0 for ever. Zero itself is never measured, so the ellipsis comes back alone even
        // where it is too wide.
        const std::size_t mid = (lo + hi + 1) / 2;
        std::string candidate(text.substr(0, starts[mid]));
        candidate += kEllipsis;
        if (renderer.lineWidth(candidate, style, scale) <= maxWidth) lo = mid;
        else hi = mid - 1;
    }
    // Spaces before the cut are dropped, so the ellipsis follows the last visible character.
    std::string cut(text.substr(0, starts[lo]));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    return cut + std::string(kEllipsis);
}

TextLayout TextLayout::make(TextRenderer& r, std::string_view text, const TextStyle& style,
                            std::optional<double> maxWidth) {
    TextLayout out;
    // A missing or infinite width becomes infinity below, so the comparisons need no separate
    // case.
    const bool bounded = maxWidth && std::isfinite(*maxWidth);
    const double width = bounded ? std::max(0.0, *maxWidth) : kInfinity;
    const bool oneLine = !style.wraps || style.lineLimit == 1;
    if (oneLine) {
        // Only the text before the first hard break is used here.
        std::string line(text.substr(0, text.find('\n')));
        double natural = r.lineWidth(line, style, 1);
        if (natural > width) {
            const double minimum = std::clamp(style.minimumScale, 0.01, 1.0);
            double scale = std::max(minimum, width / natural);
            // Widths do not scale exactly with the size (hinting, kerning): step down to a fit.
            while (scale > minimum && r.lineWidth(line, style, scale) > width) scale = std::max(minimum, scale - 0.005);
            out.scale = scale;
            if (r.lineWidth(line, style, scale) > width) line = truncateWithEllipsis(r, line, style, scale, width);
        }
        out.lines.push_back(std::move(line));
    } else {
        for (std::string_view paragraph : split(text, '\n')) {
            if (!bounded) {
                out.lines.emplace_back(paragraph);
                continue;
            }
            for (std::string& l : wrapParagraph(r, paragraph, style, width)) out.lines.push_back(std::move(l));
        }
        if (style.lineLimit > 0 && out.lines.size() > std::size_t(style.lineLimit)) {
            std::string last = out.lines[std::size_t(style.lineLimit) - 1];
            for (std::size_t i = std::size_t(style.lineLimit); i < out.lines.size(); ++i) last += " " + out.lines[i];
            out.lines.resize(std::size_t(style.lineLimit));
            out.lines.back() = truncateWithEllipsis(r, last, style, 1, width);
        }
    }
    out.metrics = r.metrics(style, out.scale);
    double widest = 0;
    for (const std::string& l : out.lines) {
        out.lineWidths.push_back(r.lineWidth(l, style, out.scale));
        widest = std::max(widest, out.lineWidths.back());
    }
    // Empty text still has one empty line and its metrics, but its size keeps the default.
    if (text.empty()) return out;
    // The box is never wider than the width offered, even when a single character is.
    out.size = {std::min(widest, width), out.metrics.lineHeight * double(out.lines.size())};
    return out;
}

}  // namespace qv::ui
