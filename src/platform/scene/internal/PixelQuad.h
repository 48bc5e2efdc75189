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

}  // namespace qv
