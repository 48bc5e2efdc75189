#pragma once

#include <SDL.h>

#include <array>

#include "platform/canvas/Geometry.h"

namespace qv {

// A quad in target pixels, y down: bottom-left, bottom-right, top-right, top-left.
using PixelQuad = std::array<SDL_FPoint, 4>;

inline std::array<Point, 4> pointsOf(const PixelQuad& at) {
    return {Point{at[0].x, at[0].y}, Point{at[1].x, at[1].y}, Point{at[2].x, at[2].y}, Point{at[3].x, at[3].y}};
}

// The point a fraction f of the way from one to the other.
inline SDL_FPoint pointAlong(SDL_FPoint from, SDL_FPoint to, double f) {
    return SDL_FPoint{static_cast<float>(from.x + (to.x - from.x) * f), static_cast<float>(from.y + (to.y - from.y) * f)};
}

// The part of a quad between fractions a and b of its width: the parts of one quad meet edge
// to edge, their corners computed alike.
inline PixelQuad columnsOf(const PixelQuad& at, double a, double b) {
    return {pointAlong(at[0], at[1], a), pointAlong(at[0], at[1], b), pointAlong(at[3], at[2], b), pointAlong(at[3], at[2], a)};
}

// The part of a quad between fractions x0 and x1 of its width and y0 and y1 of its height from
// its top: the whole quad's corners where the fractions are 0 and 1.
inline PixelQuad partOf(const PixelQuad& at, double x0, double y0, double x1, double y1) {
    const PixelQuad c = columnsOf(at, x0, x1);
    return {pointAlong(c[3], c[0], y1), pointAlong(c[2], c[1], y1), pointAlong(c[2], c[1], y0), pointAlong(c[3], c[0], y0)};
}

}  // namespace qv
