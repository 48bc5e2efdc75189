/*
 * Computes each cell's step count to a target by breadth-first search, then answers which
 * neighbour lies nearer. rebuild copies the room's tiles, resets the distances and spreads outward
 * from the target; nextStep later reads both arrays, so it sees the room as it was at the last
 * rebuild. Both go through canStep, so a path never uses a move that the search itself would have
 * refused.
 */
#include "world/FlowField.h"

namespace qv {

namespace {
constexpr bool isInterior(int x, int y) { return x >= 1 && x <= 13 && y >= 1 && y <= 7; }
}  // namespace

bool FlowField::isOpenInterior(int x, int y) const {
    return isInterior(x, y) && tiles[static_cast<std::size_t>(tileIndex(x, y))] == kTileFloor;
}

bool FlowField::canStep(int x, int y, int nx, int ny) const {
    if (!isOpenInterior(nx, ny)) return false;
    if (nx != x && ny != y) {
        // No corner cutting: a diagonal needs both cells it passes between to be floor.
        if (!isInterior(x, y)) return false;
        // Both ends are interior here, so these two side cells are interior as well and their
        // indexes stay in range.
        if (tiles[static_cast<std::size_t>(tileIndex(nx, y))] != kTileFloor) return false;
        if (tiles[static_cast<std::size_t>(tileIndex(x, ny))] != kTileFloor) return false;
    }
    return true;
}

void FlowField::rebuild(int tx, int ty, std::span<const std::uint8_t> roomTiles) {
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = i < roomTiles.size() ? roomTiles[i] : kTileWall;
    distance.fill(kUnreached);
    targetX = tx;
    targetY = ty;
    valid = true;
    // With a target outside the room each distance stays kUnreached, and nextStep then finds no
    // step anywhere.
    if (!isInsideRoom(tx, ty)) return;

    // Each cell enters the queue at most once, so 135 slots always suffice.
    std::array<TileCoord, kRoomTileCount> queue{};
    std::size_t head = 0;
    std::size_t tail = 0;
    distance[static_cast<std::size_t>(tileIndex(tx, ty))] = 0;
    queue[tail++] = {tx, ty};
    while (head < tail) {
        const TileCoord c = queue[head++];
        const int here = distance[static_cast<std::size_t>(tileIndex(c.x, c.y))];
        for (const Offset& o : neighbourOffsets) {
            const int nx = c.x + o.dx;
            const int ny = c.y + o.dy;
            if (!isOpenInterior(nx, ny)) continue;
            auto& d = distance[static_cast<std::size_t>(tileIndex(nx, ny))];
            if (d != kUnreached) continue;
            if (!canStep(c.x, c.y, nx, ny)) continue;
            // A diagonal costs 1 like a straight step: from target (7, 4), cell (8, 5) gets 1, or
            // 2 through (8, 4) when (7, 5) is wall.
            d = here + 1;
            queue[tail++] = {nx, ny};
        }
    }
}

std::optional<TileCoord> FlowField::nextStep(int x, int y) const {
    if (!isInsideRoom(x, y)) return std::nullopt;
    // Only a strictly smaller distance replaces the best, so the earlier neighbour keeps a tie and
    // the target, at 0, yields none.
    int best = distance[static_cast<std::size_t>(tileIndex(x, y))];
    std::optional<TileCoord> choice;
    for (const Offset& o : neighbourOffsets) {
        const int nx = x + o.dx;
        const int ny = y + o.dy;
        if (!canStep(x, y, nx, ny)) continue;
        const int d = distance[static_cast<std::size_t>(tileIndex(nx, ny))];
        if (d < best) {
            best = d;
            choice = TileCoord{nx, ny};
        }
    }
    return choice;
}

}  // namespace qv
