/*
 * Lays labelled pictures out in rows, left to right, and paints them on one checkered sheet.
 * Measuring and drawing share the same layout pass and the same zoom clamp, so the measured size
 * is the size of the sheet drawn. Layout counts y down from the top, while the canvas counts it up
 * from the bottom, so drawing flips each cell's top edge.
 */
#include "art/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/canvas/Canvas.h"

namespace qv {
namespace {

constexpr int kGap = 16;
constexpr int kLabelHeight = 18;
constexpr double kFontSize = 11;
constexpr int kChecker = 8;

struct Placed {
    int x = 0, y = 0;  // top-left, y down from the sheet's top
    int cellWidth = 0;
};

struct Layout {
    std::vector<Placed> placed;
    int width = 0;
    int height = 0;
};

// Where every picture goes; none when there is nothing to lay out or no canvas to measure on.
std::optional<Layout> layOut(const std::vector<ContactSheet::Item>& items, int maxWidth, int zoom) {
    if (items.empty()) return std::nullopt;
    // Measure labels on a scratch canvas.
    auto scratch = Canvas::create(1, 1);
    if (!scratch) return std::nullopt;
    const Font font{FontFace::monoBold, kFontSize};

    Layout layout;
    layout.placed.resize(items.size());
    int x = kGap, y = kGap, rowHeight = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Bitmap& b = items[i].bitmap;
        const int labelWidth = int(std::ceil(scratch->measureText(items[i].label, font).width));
        // A cell fits the wider of picture and label; the floor of 8 leaves room for the cross
        // that marks an empty bitmap.
        const int w = std::max({b.width() * zoom, labelWidth, 8});
        const int h = std::max(b.height() * zoom, 8) + kLabelHeight;
        // The first cell of a row never wraps, so a picture wider than `maxWidth` gets its own row
        // and the sheet grows past that limit.
        if (x > kGap && x + w + kGap > maxWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        layout.placed[i] = {x, y, w};
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
        // `x` already includes the gap after the cell: two cells 32 wide take it from 16 to 64 to
        // 112, right margin included.
        layout.width = std::max(layout.width, x);
    }
    layout.height = y + rowHeight + kGap;
    return layout;
}

}  // namespace

std::optional<ContactSheet::Size> ContactSheet::measure(const std::vector<Item>& items, int maxWidth, int zoom) {
    const auto layout = layOut(items, maxWidth, std::clamp(zoom, 1, kMaxZoom));
    if (!layout) return std::nullopt;
    return Size{layout->width, layout->height};
}

Bitmap ContactSheet::make(const std::vector<Item>& items, int maxWidth, int zoom) {
    zoom = std::clamp(zoom, 1, kMaxZoom);
    const auto layout = layOut(items, maxWidth, zoom);
    if (!layout) return {};
    const std::vector<Placed>& placed = layout->placed;
    const int sheetWidth = layout->width;
    const int sheetHeight = layout->height;
    const Font font{FontFace::monoBold, kFontSize};
    auto canvas = Canvas::create(sheetWidth, sheetHeight);
    if (!canvas) return {};
    Canvas& c = *canvas;

    // Dark checkerboard in whole device pixels (y up: row 0 of the canvas is the bottom).
    c.setFillColor({0.09, 0.09, 0.12, 1});
    c.fillRect({0, 0, double(sheetWidth), double(sheetHeight)});
    c.setFillColor({0.14, 0.14, 0.18, 1});
    Path squares;
    for (int cy = 0; cy < sheetHeight; cy += kChecker) {
        // Odd rows start one square in and each step skips a square, which makes the alternation:
        // row 0 fills x = 0, 16, 32 and row 1 fills 8, 24, 40.
        for (int cx = ((cy / kChecker) % 2) * kChecker; cx < sheetWidth; cx += 2 * kChecker) {
            squares.addRect({double(cx), double(cy), double(kChecker), double(kChecker)});
        }
    }
    c.fill(squares);

    for (std::size_t i = 0; i < items.size(); ++i) {
        const Bitmap& b = items[i].bitmap;
        const Placed& p = placed[i];
        const double top = double(sheetHeight - p.y);  // in y-up coordinates
        if (!b.empty()) {
            // Centred in its cell, whole pixels so nothing is resampled.
            const int bw = b.width() * zoom, bh = b.height() * zoom;
            // Integer division keeps the left edge on a whole pixel: a picture 32 wide in a cell
            // of 41 is inset by 4, not 4.5.
            const double left = p.x + (p.cellWidth - bw) / 2;
            c.drawBitmap(b, {left, top - bh, double(bw), double(bh)});
        } else {
            c.setStrokeColor({1, 0.2, 0.2, 1});
            c.setLineWidth(1);
            Path cross;
            cross.addLine({double(p.x), top}, {double(p.x + 8), top - 8});
            cross.addLine({double(p.x), top - 8}, {double(p.x + 8), top});
            c.stroke(cross);
        }
        // The baseline sits 13 below the picture's bottom edge, 5 above the bottom of the 18-high
        // label strip. The floor of 8 must match the one in the layout, or labels of very low
        // pictures would leave their strip.
        const double labelBaseline = top - std::max(b.height() * zoom, 8) - kLabelHeight + 5;
        c.drawText(items[i].label, {p.x + p.cellWidth / 2.0, labelBaseline}, font, {0.85, 0.87, 0.95, 1},
                   TextAlign::center);
    }
    return c.makeBitmap();
}

}  // namespace qv
