// Segment tests over the current room and keeping the flow field toward the player current.
// Segments are sampled every 14 points at most rather than walked cell by cell: the tests run
// many times a step and a pillar is 64 points wide.

#include <algorithm>
#include <cmath>

#include "world/Fatal.h"
#include "world/GameWorld.h"

namespace qv {

namespace {

// How many samples a segment of length L gets between its ends.
std::int64_t sampleCount(double length) {
    if (!std::isfinite(length)) fatal("sight test between points that are not finite");
    return static_cast<std::int64_t>(length / 14);
}

}  // namespace

bool GameWorld::hasLineOfSight(Vec2 from, Vec2 to) const {
    const Vec2 d = to - from;
    const double length = d.length();
    if (length < 1) return true;
    const std::int64_t n = sampleCount(length);
    if (n == 0) return true;
    const Room& room = currentRoom();
    for (std::int64_t i = 1; i <= n; ++i) {
        const Vec2 p = from + d * (static_cast<double>(i) / static_cast<double>(n + 1));
        const TileCoord c = cellOf(p);
        if (!isInsideRoom(c.x, c.y)) return false;
        // A door cell blocks sight whether the door stands open or not.
        if (doorAtCell(c.x, c.y)) return false;
        if (room.tileAt(c.x, c.y) != kTileFloor) return false;
    }
    return true;
}

bool GameWorld::isPathClear(Vec2 from, Vec2 to, double radius) const {
    const Vec2 d = to - from;
    const double length = d.length();
    if (length < 1) return true;
    const std::int64_t n = sampleCount(length);
    const Vec2 m = length > 1e-9 ? ((0.9 * radius) * Vec2(-d.y, d.x)) / length : Vec2{0, 0};
    const Vec2 offsets[3] = {{0, 0}, m, -m};
    for (const Vec2& offset : offsets) {
        for (std::int64_t v = 1; v <= n + 1; ++v) {
            const Vec2 p = from + offset + d * (static_cast<double>(v) / static_cast<double>(n + 1));
            const TileCoord c = cellOf(p);
            if (isBlocked(c.x, c.y)) return false;
        }
    }
    return true;
}

bool GameWorld::hasClearShot(Vec2 from, Vec2 to, double radius) const {
    const Vec2 d = to - from;
    const double length = d.length();
    const Vec2 u = length > 1e-9 ? d / length : Vec2{0, 0};
    const Vec2 p = (0.85 * radius) * Vec2(-u.y, u.x);
    return hasLineOfSight(from, to) && hasLineOfSight(from + p, to + p) && hasLineOfSight(from - p, to - p);
}

void GameWorld::updateFlowField() {
    const TileCoord cell = cellOf(player.pos);
    const int c = std::clamp(cell.x, 0, kRoomColumns - 1);
    const int r = std::clamp(cell.y, 0, kRoomRows - 1);
    if (flow.valid && c == flow.targetX && r == flow.targetY) return;
    flow.rebuild(c, r, currentRoom().tiles);
}

}  // namespace qv
