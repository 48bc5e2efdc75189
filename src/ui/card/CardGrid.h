#pragma once

#include "platform/canvas/Canvas.h"

namespace qv {

// The share card's faint background grid: lines every 60 points both ways.
struct CardGrid {
    static constexpr double kSpacing = 60;
    // Into the top-down space over (0, 0, w, h), at `opacity` on top of the lines' own.
    static void draw(Canvas& canvas, double w, double h, double opacity = 1);
};

}  // namespace qv
