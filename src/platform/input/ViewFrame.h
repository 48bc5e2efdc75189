#pragma once

#include <optional>

#include "platform/input/InputEvent.h"

namespace qv {

// A point of a scene shown in a view: scene points with (0, 0) at the view's bottom-left
// corner, y growing upward.
struct ScenePoint {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(ScenePoint, ScenePoint) = default;
};

// Where a view sits in its window, in window points. A scene fills its view point for point
// (its size follows the view), so turning a window point into a scene point is a shift to the
// view's corner and a flip of the y axis; this is the one place that flip is made for input.
struct ViewFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // None when the point lies outside the view. The bounds are half-open, as a rectangle
    // test is everywhere else in the game: the left and top edges belong to the view.
    std::optional<ScenePoint> scenePoint(WindowPoint p) const {
        const double vx = p.x - x;
        const double vy = p.y - y;
        if (!(vx >= 0 && vx < width && vy >= 0 && vy < height)) return std::nullopt;
        return ScenePoint{vx, height - vy};
    }
};

}  // namespace qv
