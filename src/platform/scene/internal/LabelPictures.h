#pragma once

// The pictures of labels' texts: white, premultiplied, each label's box against the top edge
// of a bitmap of its size in pixels rounded up.
//
// A monospaced label is put together from the pictures of its characters, each drawn once at
// its place in a label of its length: a text that changes every frame (the run's timer) then
// costs no text layout. The same text always gives the same pixels, however it was reached.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/scene/DrawList.h"

namespace qv {

class LabelPictures {
public:
    // The columns of a character's picture that it reaches, in the label's bitmap.
    struct Cell {
        int x = 0;
        int width = 0;
        std::vector<std::uint8_t> pixels;  // width x the label's height, 4 bytes each
    };
    // Face, size, scale, the label's length, the place and the character.
    using CellKey = std::tuple<int, double, double, std::size_t, std::size_t, char>;

    // None when it cannot be drawn (no memory for it).
    std::optional<Bitmap> draw(const LabelText& label, double scale);
    // Whether the label is put together from its characters' pictures.
    static bool putTogether(const LabelText& label) { return label.monospaced && label.text.size() >= 2; }
    // The picture of the character at `place` of a label put together (drawn when not kept);
    // valid until the next call. None when it cannot be drawn.
    const Cell* cell(const LabelText& label, double scale, std::size_t place);
    static CellKey cellKey(const LabelText& label, double scale, std::size_t place);
    // The label's bitmap in pixels: its box at `scale`, rounded up.
    static std::array<int, 2> pixelSize(const LabelText& label, double scale);

    // Characters' pictures kept, and their bytes: all are let go past kCellBytes.
    std::size_t cellCount() const { return cells_.size(); }
    std::size_t cellBytes() const { return cellBytes_; }
    static constexpr std::size_t kCellBytes = std::size_t(4) << 20;

private:
    std::map<CellKey, Cell> cells_;
    std::size_t cellBytes_ = 0;
};

}  // namespace qv
