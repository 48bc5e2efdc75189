#pragma once

#include <algorithm>
#include <span>

#include "platform/canvas/Geometry.h"

namespace qv {

// The smallest rectangle holding every point (all zeros for none).
inline Rect boundingBox(std::span<const Point> points) {
    if (points.empty()) return {};
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace qv
