/*
 * Draws labels as white bitmaps, either whole or, for texts that can be put together, by adding up
 * pictures of their single characters. Each character is drawn once at its place in a text of that
 * length, trimmed to its inked columns and cached, so a changing text redraws just the characters
 * not yet seen there. The cache is emptied as a whole once it has grown past its limit.
 */
#include "platform/scene/internal/LabelPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/canvas/Canvas.h"
#include "platform/scene/LabelNode.h"

namespace qv {

namespace {

// The label's box with `text` drawn in it.
std::optional<Bitmap> drawText(const LabelText& label, std::string_view text, double scale) {
    const auto [w, h] = LabelPictures::pixelSize(label, scale);
    auto canvas = Canvas::create(w, h);
    if (!canvas) return std::nullopt;
    canvas->scale(scale, scale);
    // The box sits against the top edge of the (rounded up) bitmap.
    const double lift = canvas->pixelHeight() / scale - label.boxHeight;
    // Heights count upwards here, so the lift raises the text: a box 20.3 high at scale 2 needs
    // 40.6 pixels and gets 41, which makes the lift 20.5 − 20.3 = 0.2.
    canvas->drawText(text, {LabelNode::kPadding, label.baseline + lift}, Font{label.face, label.fontSize},
                     Color::white());
    return std::move(*canvas).takeBitmap();
}

}  // namespace

std::array<int, 2> LabelPictures::pixelSize(const LabelText& label, double scale) {
    return {static_cast<int>(std::max(1.0, std::ceil(label.boxWidth * scale))),
            static_cast<int>(std::max(1.0, std::ceil(label.boxHeight * scale)))};
}

// The place and the text's length are part of the key because a cell records its column in the
// whole bitmap: the two 1s of "1:01" are separate cells. The place must be below the text's
// length.
LabelPictures::CellKey LabelPictures::cellKey(const LabelText& label, double scale, std::size_t place) {
    return {static_cast<int>(label.face), label.fontSize, scale, label.text.size(), place, label.text[place]};
}

std::optional<Bitmap> LabelPictures::draw(const LabelText& label, double scale) {
    if (!putTogether(label)) return drawText(label, label.text, scale);
    const auto [w, h] = pixelSize(label, scale);
    const int stride = bitmapStrideForWidth(w);
    if (stride <= 0) return std::nullopt;
    // Starts out all zero, which the adding below relies on.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    for (std::size_t place = 0; place < label.text.size(); ++place) {
        const Cell* c = cell(label, scale, place);
        if (!c) return std::nullopt;
        const std::size_t rowBytes = static_cast<std::size_t>(c->width) * 4;
        for (int y = 0; y < h; ++y) {
            std::uint8_t* to = pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(c->x) * 4;
            const std::uint8_t* from = c->pixels.data() + static_cast<std::size_t>(y) * rowBytes;
            // Neighbours' pictures do not meet in a monospaced face; where one reaches into
            // another's edge pixels, the two add up as the coverage of both would.
            for (std::size_t k = 0; k < rowBytes; ++k) to[k] = static_cast<std::uint8_t>(std::min(255, to[k] + from[k]));
        }
    }
    return Bitmap(w, h, stride, std::move(pixels));
}

const LabelPictures::Cell* LabelPictures::cell(const LabelText& label, double scale, std::size_t place) {
    const char character = label.text[place];
    CellKey key = cellKey(label, scale, place);
    if (auto it = cells_.find(key); it != cells_.end()) return &it->second;
    // Tested before a cell is added, so the total can pass the limit by the last one. Emptying the
    // map ends the life of cells returned earlier: a caller must be done with one before asking
    // for the next.
    if (cellBytes_ > kCellBytes) {
        cells_.clear();
        cellBytes_ = 0;
    }
    Cell c;
    if (character != ' ') {
        // Alone in a label of its length, spaces around it: at the place the text gives it.
        std::string alone(label.text.size(), ' ');
        alone[place] = character;
        const std::optional<Bitmap> b = drawText(label, alone, scale);
        // A failure is not cached, so the next call tries again.
        if (!b) return nullptr;
        // The range starts inside out and the end is exclusive: ink in columns 7 to 12 gives 7 and
        // 13, a width of 6. With no ink it stays reversed and the cell is kept empty, like a
        // space's.
        int x0 = b->width(), x1 = 0;
        for (int y = 0; y < b->height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(b->data() + static_cast<std::size_t>(y) * b->stride());
            for (int x = 0; x < b->width(); ++x) {
                if (row[x] != 0) x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            }
        }
        if (x1 > x0) {
            c.x = x0;
            c.width = x1 - x0;
            // Only columns are trimmed. All rows stay, so that a cell's row y is row y of the
            // label's bitmap.
            c.pixels.resize(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(b->height()) * 4);
            for (int y = 0; y < b->height(); ++y) {
                std::memcpy(c.pixels.data() + static_cast<std::size_t>(y) * c.width * 4,
                            b->data() + static_cast<std::size_t>(y) * b->stride() + static_cast<std::size_t>(x0) * 4,
                            static_cast<std::size_t>(c.width) * 4);
            }
        }
    }
    cellBytes_ += c.pixels.size();
    return &cells_.emplace(std::move(key), std::move(c)).first->second;
}

}  // namespace qv
