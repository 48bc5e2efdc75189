#pragma once

// The steps of `Dungeon::generate`, exposed so tests can pin each of them down. Every random
// choice comes from one generator seeded with the run's seed and drawn in one fixed order: any
// other order gives another dungeon, and the Daily Dungeon would differ between machines.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "world/Dungeon.h"
#include "world/SeededRandom.h"

namespace qv {

// The generator's random source: a SeededRandom that also counts how many whole numbers were
// drawn from it, so a test can tell an extra or a missing draw from a lucky match.
class DungeonRandom {
public:
    explicit DungeonRandom(std::uint64_t seed) : random_(SeededRandom::init(seed)) {}

    std::int64_t nextInt(std::int64_t n) {
        ++draws_;
        return random_.nextInt(n);
    }
    // Counts the one draw it makes, and nothing when it returns without drawing.
    std::size_t weightedIndex(std::span<const std::int64_t> weights) {
        const SeededRandom before = random_;
        const std::size_t index = random_.weightedIndex(weights);
        if (!(random_ == before)) ++draws_;
        return index;
    }
    std::int64_t draws() const { return draws_; }

private:
    SeededRandom random_;
    std::int64_t draws_ = 0;
};

// The ten interior templates, 7 rows of 13 columns: row 0 lies just below the north wall,
// column 0 just east of the west wall; "#" is a pillar.
using RoomTemplate = std::array<std::string_view, 7>;
extern const std::array<RoomTemplate, 10> kRoomTemplates;

inline constexpr int kStartTemplate = 0;
inline constexpr int kBossTemplate = 8;
inline constexpr int kTreasureTemplate = 9;

// Cell (x, y) of the 5 x 5 layout grid at index x + 5y: -1 when free, else the room on it.
using LayoutGrid = std::array<int, kLayoutSize * kLayoutSize>;

// How many of the four cells next to (x, y) lie on the grid and hold a room.
int occupiedNeighbours(int x, int y, const LayoutGrid& layout);

// The one shuffle of the generator: for i = n ... 2, j = nextInt(i), swap i - 1 and j unless
// they are the same. Fewer than two elements draw nothing.
template <class T>
void seededShuffle(std::span<T> items, DungeonRandom& random) {
    for (std::size_t i = items.size(); i >= 2; --i) {
        const auto j = static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(i)));
        if (j != i - 1) std::swap(items[i - 1], items[j]);
    }
}
inline void shuffleDirections(std::span<Direction> directions, DungeonRandom& random) {
    seededShuffle(directions, random);
}

// The walls, the door cells opened for `doors` and the template's pillars, mirrored as asked.
std::vector<std::uint8_t> roomTiles(int templateIndex, bool mirrorLeftRight, bool mirrorTopBottom,
                                    const std::vector<Door>& doors);

// Every floor tile, door cells included, reachable from the first one by side steps; false
// when there is no floor at all.
bool isConnected(const std::vector<std::uint8_t>& tiles);

// A room's enemies by its kind and depth; start and boss rooms get none and draw nothing.
std::vector<EnemySpawn> makeSpawns(RoomKind kind, int depth, const std::vector<std::uint8_t>& tiles,
                                   DungeonRandom& random);

// Five to nine decorations on distinct floor tiles (fewer when 80 tries run out).
std::vector<Decor> makeDecor(const std::vector<std::uint8_t>& tiles, DungeonRandom& random);

// `Dungeon::generate`, also telling how many whole numbers it drew when `draws` is given.
Dungeon generateDungeon(std::uint64_t seed, std::int64_t* draws = nullptr);

}  // namespace qv
