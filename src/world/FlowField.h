#pragma once

// A breadth-first distance map over one room's tiles toward a target cell (the player's). Enemies
// that cannot see the player walk down it. Ties everywhere are broken by the fixed neighbour
// order, so the same room and target always give the same path.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "world/Dungeon.h"

namespace qv {

struct FlowField {
    static constexpr int kUnreached = std::numeric_limits<int>::max();

    struct Offset {
        int dx;
        int dy;
    };
    // East, west, north, south, then the diagonals: this order decides every tie.
    static constexpr std::array<Offset, 8> neighbourOffsets{{
        {1, 0},
        {-1, 0},
        {0, 1},
        {0, -1},
        {1, 1},
        {1, -1},
        {-1, 1},
        {-1, -1},
    }};

    std::array<int, kRoomTileCount> distance = filledDistances();
    std::array<std::uint8_t, kRoomTileCount> tiles{};
    int targetX = -1;
    int targetY = -1;
    bool valid = false;

    // Fills the field toward (tx, ty) over `roomTiles` (135 codes; missing codes count as wall).
    void rebuild(int tx, int ty, std::span<const std::uint8_t> roomTiles);

    // The neighbouring cell one step nearer the target: the first in table order among the
    // closest; none from the target itself, from a cut-off cell or from outside the room.
    std::optional<TileCoord> nextStep(int x, int y) const;

    int distanceAt(int x, int y) const { return distance[static_cast<std::size_t>(tileIndex(x, y))]; }

private:
    static constexpr std::array<int, kRoomTileCount> filledDistances() {
        std::array<int, kRoomTileCount> d{};
        d.fill(kUnreached);
        return d;
    }
    bool isOpenInterior(int x, int y) const;
    // A step from (x, y) to (nx, ny) as rebuilding and nextStep both allow it.
    bool canStep(int x, int y, int nx, int ny) const;
};

}  // namespace qv
