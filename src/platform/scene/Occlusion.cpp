/*
 * Turns quads into rectangles of whole pixels and cuts one such rectangle out of another. What a
 * quad may touch is rounded outwards and what it covers whole is rounded inwards, so a pixel
 * covered in part counts as touched but not as covered. The remaining functions judge how an
 * upright quad sits on the pixel grid. Nothing here keeps state.
 */
#include "platform/scene/Occlusion.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Bounds.h"

namespace qv {

namespace {

// Far beyond any target, yet safe to add to.
constexpr double kLimit = 1 << 24;

// Clamping comes first because casting a double beyond int's range is undefined. NaN would pass
// through the clamp, so callers turn away corners that are not finite.
int clampedInt(double v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); }

}  // namespace

PixelRect touchedPixels(const std::array<Point, 4>& c) {
    for (const Point& p : c) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    }
    const Rect box = boundingBox(c);
    // Sides at 2.3 and 5.1 give left 2 and width 4, pixels 2 to 5.
    const int left = clampedInt(std::floor(box.x)), top = clampedInt(std::floor(box.y));
    return {left, top, clampedInt(std::ceil(box.x + box.width)) - left, clampedInt(std::ceil(box.y + box.height)) - top};
}

std::optional<PixelRect> coveredPixels(const std::array<Point, 4>& c) {
    // Bottom edge 0-1 and top edge 3-2 level, sides 0-3 and 1-2 upright.
    if (!(c[0].y == c[1].y && c[3].y == c[2].y && c[0].x == c[3].x && c[1].x == c[2].x)) return std::nullopt;
    const double x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    const double y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return std::nullopt;
    // Sides at 2.3 and 5.1 give left 3 and width 2, pixels 3 and 4. A quad that holds no whole
    // pixel ends with a width or height of zero or less and is refused.
    const int left = clampedInt(std::ceil(x0)), top = clampedInt(std::ceil(y0));
    const PixelRect r{left, top, clampedInt(std::floor(x1)) - left, clampedInt(std::floor(y1)) - top};
    if (r.empty()) return std::nullopt;
    return r;
}

std::vector<PixelRect> outside(const PixelRect& area, const PixelRect& hole) {
    if (area.empty()) return {};
    const int ax1 = area.x + area.w, ay1 = area.y + area.h;
    const int hx0 = std::max(area.x, hole.x), hy0 = std::max(area.y, hole.y);
    const int hx1 = std::min(ax1, hole.x + hole.w), hy1 = std::min(ay1, hole.y + hole.h);
    if (hole.empty() || hx0 >= hx1 || hy0 >= hy1) return {area};
    std::vector<PixelRect> parts;
    const auto add = [&parts](PixelRect r) {
        if (!r.empty()) parts.push_back(r);
    };
    // The side strips take only the hole's rows, so no two parts overlap and no pixel is blended
    // twice. A 10 x 10 area with a 4 x 5 hole at (2, 3) leaves 30 + 20 + 10 + 20 = 80 pixels.
    add({area.x, area.y, area.w, hy0 - area.y});  // above
    add({area.x, hy1, area.w, ay1 - hy1});        // below
    add({area.x, hy0, hx0 - area.x, hy1 - hy0});  // left
    add({hx1, hy0, ax1 - hx1, hy1 - hy0});        // right
    return parts;
}

namespace {

constexpr double kOnGrid = 1e-3;

bool whole(double v) { return std::abs(v - std::round(v)) < kOnGrid; }

bool upright(const std::array<Point, 4>& corners) {
    const Point& bottomLeft = corners[0];
    const Point& topRight = corners[2];
    return corners[1].y == bottomLeft.y && corners[3].x == bottomLeft.x && corners[1].x == topRight.x &&
           corners[3].y == topRight.y;
}

}  // namespace

std::optional<std::array<int, 2>> uprightWholeSize(const std::array<Point, 4>& corners) {
    if (!upright(corners)) return std::nullopt;
    // With y down the bottom has the larger y, so a flipped or mirrored quad gives a negative side
    // and is refused.
    const double w = corners[2].x - corners[0].x, h = corners[0].y - corners[2].y;
    // Beyond any window's size is not worth a copy (and stays within an int).
    if (!(w >= 1 && h >= 1 && w < 1e5 && h < 1e5) || !whole(w) || !whole(h)) return std::nullopt;
    // Rounded, not cut: a side of 4.9995 passes as whole and must become 5.
    return std::array<int, 2>{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

bool drawnPixelForTexel(const std::array<Point, 4>& corners, double texelsWide, double texelsHigh) {
    if (!upright(corners)) return false;
    const Point& bottomLeft = corners[0];
    const Point& topRight = corners[2];
    if (!whole(bottomLeft.x) || !whole(bottomLeft.y) || !whole(topRight.x) || !whole(topRight.y)) return false;
    return std::abs(topRight.x - bottomLeft.x - texelsWide) < kOnGrid &&
           std::abs(bottomLeft.y - topRight.y - texelsHigh) < kOnGrid;
}

}  // namespace qv
