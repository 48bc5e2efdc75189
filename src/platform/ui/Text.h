#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/canvas/TextLayout.h"
#include "platform/ui/LayoutGeometry.h"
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

// A laid-out text block, shared: views keep the cache's block rather than a copy of its
// outlines, so measuring a text again (every frame of an animation) copies nothing.
using SharedTextBlock = std::shared_ptr<const TextBlock>;

// Text blocks laid out once and kept: layout asks for the same text at the same width many
// times over, and a screen at rest lays out nothing. A block holds its glyph outlines (about
// 14 KB a short line), so the cache is bounded by the bytes it holds, not by a count, and the
// least recently used blocks go first (a view still showing one keeps it alive).
//
// A text that keeps changing (the title's countdown, once a second, laid out at two widths)
// makes new blocks that are never asked for again. `trim`, called after each layout of the
// screen, drops what no layout asked for since the trim before, down to a resting bound: an
// unchanged screen keeps only its own texts and the few megabytes of those last seen.
class TextCache {
public:
    // The largest screen's texts together: the history's 200 rows take about 18 MB.
    static constexpr std::size_t kByteLimit = std::size_t(32) << 20;
    // What may stay of texts no layout asks for any more.
    static constexpr std::size_t kRestingByteLimit = std::size_t(4) << 20;

    explicit TextCache(std::size_t byteLimit = kByteLimit, std::size_t restingByteLimit = kRestingByteLimit)
        : byteLimit_(byteLimit), restingByteLimit_(restingByteLimit) {}
    // Never null.
    SharedTextBlock layout(std::string_view text, const TextSpec& spec, double maxWidth);
    // Drops the least recently used blocks that no layout asked for since the last trim, while
    // the cache holds more than its resting bound.
    void trim();

    // A text a layout asked for and did not find.
    struct Request {
        std::string text;
        TextSpec spec;
        double maxWidth;
    };
    // While recording, a text not in the cache is not laid out: a rough block stands in for
    // it, and the request is noted when its width is one that does not depend on the rest of
    // the layout (the text's own, or none: a stack's probe). A screen's texts found so are
    // laid out a few at a time (the first text of each face and size loads the font, about a
    // millisecond), and the screen's layout then finds them all.
    void startRecording() {
        recording_.emplace();
        recorded_.clear();
    }
    std::vector<Request> stopRecording();

    std::size_t size() const { return blocks_.size(); }
    // What the cached blocks and their keys hold.
    std::size_t bytes() const { return bytes_; }
    std::size_t byteLimit() const { return byteLimit_; }
    std::size_t restingByteLimit() const { return restingByteLimit_; }
    // Texts laid out (not found in the cache) since the cache was made.
    std::uint64_t layoutsMade() const { return layoutsMade_; }

private:
    struct Entry {
        std::string key;
        SharedTextBlock block;
        std::size_t bytes = 0;
        std::uint64_t trimsBefore = 0;  // the trims made before its last use
    };
    void dropOldest();

    std::size_t byteLimit_;
    std::size_t restingByteLimit_;
    std::size_t bytes_ = 0;
    std::uint64_t layoutsMade_ = 0;
    std::uint64_t trims_ = 0;
    std::optional<std::vector<Request>> recording_;
    std::unordered_set<std::string> recorded_;  // their keys, each noted once
    // Most recently used first: the blocks used since the last trim lead the list.
    std::list<Entry> order_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> blocks_;
};

// The memory a laid-out block holds (its outline's elements and the record itself).
std::size_t textBlockBytes(const TextBlock& block);

// The fit a text element asks of the layout for a width.
TextFit textFit(const TextSpec& spec, double maxWidth);

}  // namespace qv::view
