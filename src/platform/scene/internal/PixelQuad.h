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

// The part of a quad between fractions a and b of its width: the parts of one quad meet edge
// to edge, their corners computed alike.
inline PixelQuad columnsOf(const PixelQuad& at, double a, double b) {
    const auto along = [](SDL_FPoint from, SDL_FPoint to, double f) {
        return SDL_FPoint{static_cast<float>(from.x + (to.x - from.x) * f), static_cast<float>(from.y + (to.y - from.y) * f)};
    };
    return {along(at[0], at[1], a), along(at[0], at[1], b), along(at[3], at[2], b), along(at[3], at[2], a)};
}

}  // namespace qv
