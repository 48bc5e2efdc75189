#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "world/RunResult.h"

namespace qv {

// The map of a run's route on the share card: a square per room on the dungeon's grid,
// the doors between them, the start ringed and the boss room marked with a diamond.
struct RunMapView {
    RunResult result;

    struct Layout {
        double cell = 0;
        std::vector<Point> centres;                  // per room, top-down points
        std::vector<std::pair<int, int>> links;      // door pairs naming rooms that exist
    };
    // None when the result has no rooms or too few grid entries (nothing is drawn).
    std::optional<Layout> layout(double w, double h) const;

    // Into the top-down space over (0, 0, w, h).
    void draw(Canvas& canvas, double w, double h) const;
};

}  // namespace qv
