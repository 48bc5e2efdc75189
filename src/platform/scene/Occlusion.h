#pragma once

// Pixel rectangles for drawing less of what an opaque picture covers later in the frame.
//
// A game frame draws its backdrop over the whole window and then the room picture, opaque,
// over nearly all of it; a software OpenGL fills every pixel of both. Whatever an opaque
// picture drawn later covers whole need not be drawn first: the renderer draws such a thing
// only in the parts outside, each clipped to a rectangle, so the pixels left to see are the
// same.

#include <array>
#include <optional>
#include <vector>

#include "platform/canvas/Geometry.h"

namespace qv {

// Whole pixels [x, x + w) x [y, y + h) of a render target, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels a quad's drawing may touch (corners in pixels, any order).
PixelRect touchedPixels(const std::array<Point, 4>& corners);
// The pixels a quad covers whole, when it is a rectangle along the axes (in the order
// bottom-left, bottom-right, top-right, top-left, or mirrored); none otherwise.
std::optional<PixelRect> coveredPixels(const std::array<Point, 4>& corners);
// The size in pixels of a quad (bottom-left, bottom-right, top-right, top-left, in pixels, y down)
// that is an upright rectangle whose sides are a whole number of pixels long, wherever its
// corners fall; none otherwise.
std::optional<std::array<int, 2>> uprightWholeSize(const std::array<Point, 4>& corners);
// Whether a quad (bottom-left, bottom-right, top-right, top-left, in pixels, y down) puts a
// picture of texelsWide x texelsHigh upright on the pixel grid at its own size: every pixel is
// then one texel, and sampling it filtered or not gives the same colours.
bool drawnPixelForTexel(const std::array<Point, 4>& corners, double texelsWide, double texelsHigh);
// `area` without `hole`: up to four rectangles (above, below, left of and right of the hole);
// none when the hole covers it all, `area` itself when they do not meet.
std::vector<PixelRect> outside(const PixelRect& area, const PixelRect& hole);

}  // namespace qv
