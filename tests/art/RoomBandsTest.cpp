/*
 * Compares each room's picture drawn in one go with the same picture drawn in bands on a worker
 * pool, over generated dungeons, several scales and several band counts.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "art/RoomArt.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "world/Dungeon.h"

namespace qv {
namespace {

// The largest difference of one channel between two pictures of one size.
int largestDifference(const Bitmap& a, const Bitmap& b) {
    // Both pictures must have the same size, since the size of a bounds the reads from b. Each row
    // is found by its own picture's stride, and only width * 4 bytes of it are compared.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* ra = a.data() + static_cast<std::size_t>(y) * a.stride();
        const std::uint8_t* rb = b.data() + static_cast<std::size_t>(y) * b.stride();
        for (int x = 0; x < a.width() * 4; ++x) worst = std::max(worst, std::abs(int(ra[x]) - int(rb[x])));
    }
    return worst;
}

TEST(RoomBands, EveryRoomDrawnInBandsMatchesTheSinglePicture) {
    BackgroundWorker pool(3);
    struct Case {
        std::uint64_t seed;
        double scale;
        int bands;
    };
    // At scale 0.55 the picture is 317 rows high (576 * 0.55 = 316.8, rounded up), which four
    // bands cannot share evenly; the other heights divide.
    for (const Case c : {Case{20261210, 2.0, 4}, Case{7, 2.0, 6}, Case{3, 1.0, 3}, Case{5, 0.55, 4}}) {
        const Dungeon dungeon = Dungeon::generate(c.seed);
        for (const Room& room : dungeon.rooms) {
            const auto single = RoomArt::floorImage(room, c.scale);
            const auto banded = RoomArt::floorImageInBands(room, c.scale, pool, c.bands);
            ASSERT_TRUE(single && banded);
            ASSERT_EQ(single->width(), banded->width());
            ASSERT_EQ(single->height(), banded->height());
            EXPECT_LE(largestDifference(*single, *banded), 1) << "seed " << c.seed << " room " << room.id;
        }
    }
}

TEST(RoomBands, APictureThatCannotBeMadeIsNone) {
    BackgroundWorker pool(1);
    const Dungeon dungeon = Dungeon::generate(1);
    EXPECT_FALSE(RoomArt::floorImageInBands(dungeon.rooms[0], std::nan(""), pool, 4));
    EXPECT_FALSE(RoomArt::floorImageInBands(dungeon.rooms[0], 1e9, pool, 4));
}

}  // namespace
}  // namespace qv
