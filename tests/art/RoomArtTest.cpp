#include "art/RoomArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "world/SeededRandom.h"

namespace qv {
namespace {

// A room as the generator shapes them: walls on the outer ring, a door cell of floor for
// each door, two pillars and a few decorations.
Room makeRoom(RoomKind kind, std::vector<Door> doors = {{Direction::north, 1, false}, {Direction::west, 2, false}}) {
    Room room;
    room.id = 3;
    room.kind = kind;
    room.templateIndex = 4;
    room.doors = doors;
    room.tiles.assign(kRoomTileCount, kTileFloor);
    for (int y = 0; y < kRoomRows; ++y) {
        for (int x = 0; x < kRoomColumns; ++x) {
            if (x == 0 || y == 0 || x == kRoomColumns - 1 || y == kRoomRows - 1) room.tiles[tileIndex(x, y)] = kTileWall;
        }
    }
    for (const Door& d : doors) room.tiles[tileIndex(doorCell(d.direction).x, doorCell(d.direction).y)] = kTileFloor;
    room.tiles[tileIndex(4, 3)] = kTilePillar;
    room.tiles[tileIndex(10, 5)] = kTilePillar;
    room.decor = {{0, 2, 2, 1}, {1, 6, 6, 0}, {2, 11, 2, 3}, {3, 3, 6, 2}, {4, 12, 6, 0}};
    return room;
}

// The colour of the picture at a point given in room points (y up).
Bitmap::Rgba at(const Bitmap& b, double scale, double x, double y) {
    return b.straightPixel(static_cast<int>(std::floor(x * scale)), b.height() - 1 - static_cast<int>(std::floor(y * scale)));
}

TEST(RoomArtTest, PictureHasTheScaledSizeAndIsOpaque) {
    const Room room = makeRoom(RoomKind::combat);
    struct Case {
        double scale;
        int width;
        int height;
    };
    for (const Case& c : {Case{2, 1920, 1152}, Case{1, 960, 576}, Case{0.5, 480, 288}, Case{0.001, 1, 1},
                          Case{1.0001, 961, 577},
                          // A scale of zero or below is no picture to speak of, but still a bitmap.
                          Case{0, 1, 1}, Case{-2, 1, 1}, Case{5e-324, 1, 1}}) {
        const std::optional<Bitmap> picture = RoomArt::floorImage(room, c.scale);
        ASSERT_TRUE(picture) << c.scale;
        EXPECT_EQ(picture->width(), c.width) << c.scale;
        EXPECT_EQ(picture->height(), c.height) << c.scale;
    }
    const std::optional<Bitmap> picture = RoomArt::floorImage(room, 1);
    ASSERT_TRUE(picture);
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) ASSERT_EQ(picture->pixel(x, y) >> 24, 0xFFu) << x << "," << y;
    }
}

TEST(RoomArtTest, ScalesThatCannotBeDrawnGiveNoPicture) {
    const Room room = makeRoom(RoomKind::combat);
    for (double scale : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e6, 1e300, std::numeric_limits<double>::max()}) {
        EXPECT_FALSE(RoomArt::floorImage(room, scale)) << scale;
    }
}

TEST(RoomArtTest, SamePictureEveryTimeAndOnEveryThread) {
    const Room room = makeRoom(RoomKind::boss, {{Direction::south, 7, true}});
    const std::optional<Bitmap> first = RoomArt::floorImage(room, 1);
    ASSERT_TRUE(first);

    std::optional<Bitmap> fromThreads[2];
    std::thread a([&] { fromThreads[0] = RoomArt::floorImage(room, 1); });
    std::thread b([&] { fromThreads[1] = RoomArt::floorImage(room, 1); });
    a.join();
    b.join();
    for (const auto& picture : fromThreads) {
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->samePixels(*first));
    }
    const std::optional<Bitmap> again = RoomArt::floorImage(room, 1);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->samePixels(*first));
}

TEST(RoomArtTest, GeneratorIsSeededFromIdAndTemplateOnly) {
    EXPECT_EQ(RoomArt::roomSeed(0, 0), std::uint64_t{1} ^ 0x51ED);
    EXPECT_EQ(RoomArt::roomSeed(3, 4), std::uint64_t{3 * 7919 + 4 * 31 + 1} ^ 0x51ED);
    // Products and sum wrap on 64 bits.
    EXPECT_EQ(RoomArt::roomSeed(-1, 0), (std::uint64_t{0} - 7919 + 1) ^ 0x51ED);

    Room room = makeRoom(RoomKind::combat);
    const std::optional<Bitmap> base = RoomArt::floorImage(room, 0.5);
    Room otherId = room;
    otherId.id = 4;
    Room otherTemplate = room;
    otherTemplate.templateIndex = 5;
    Room otherSpawns = room;  // fields the picture does not read
    otherSpawns.gridX = 3;
    otherSpawns.depth = 2;
    otherSpawns.spawns = {{EnemyKind::charger, true, 5, 5, 1}};
    ASSERT_TRUE(base);
    EXPECT_FALSE(RoomArt::floorImage(otherId, 0.5)->samePixels(*base));
    EXPECT_FALSE(RoomArt::floorImage(otherTemplate, 0.5)->samePixels(*base));
    EXPECT_TRUE(RoomArt::floorImage(otherSpawns, 0.5)->samePixels(*base));
}

// A room of id 0 and template 0 with one row of floor cells (3 ... 11, 4) between walls: each
// cell's brightness is the generator's draw from the seed 1 XOR 0x51ED, seen at the cell's
// centre under the wash (magenta, alpha 0.1 at the room's centre fading to 0.03 at 230 points).
TEST(RoomArtTest, FloorBrightnessFollowsTheRoomsOwnGenerator) {
    Room room;
    room.id = 0;
    room.templateIndex = 0;
    room.kind = RoomKind::combat;
    room.tiles.assign(kRoomTileCount, kTileWall);
    for (int x = 3; x <= 11; ++x) room.tiles[tileIndex(x, 4)] = kTileFloor;
    const auto picture = RoomArt::floorImage(room, 1);
    ASSERT_TRUE(picture);

    SeededRandom random = SeededRandom::init(std::uint64_t{1} ^ 0x51ED);
    int matched = 0;
    for (int x = 3; x <= 11; ++x) {
        const double k = 0.92 + (1.12 - 0.92) * random.nextDouble();
        Point sample{x * 64 + 32.5, 4 * 64 + 32.5};
        if (random.nextInt(100) < 18) {
            const double px = 10 + (54 - 10) * random.nextDouble();
            const double py = 10 + (54 - 10) * random.nextDouble();
            // Keep the sample clear of the pebble.
            if (std::abs(px - 32.5) < 4 && std::abs(py - 32.5) < 4) sample.y -= 12;
        }
        random.nextInt(100);  // the crack lies away from the centre either way

        const RGB base = ((x + 4) % 2 == 0) ? Palette::floorDark : Palette::floorLight;
        const double t = std::abs(sample.x - 480) / 460;
        const double wash = 0.1 + (0.03 - 0.1) * (t / 0.5);
        auto expected = [&](double base, double accent) {
            return (std::min(base * k, 1.0) * (1 - wash) + accent * wash) * 255;
        };
        const Bitmap::Rgba p = at(*picture, 1, sample.x, sample.y);
        EXPECT_NEAR(p.r, expected(base.r, Palette::magenta.r), 1.5) << x;
        EXPECT_NEAR(p.g, expected(base.g, Palette::magenta.g), 1.5) << x;
        EXPECT_NEAR(p.b, expected(base.b, Palette::magenta.b), 1.5) << x;
        matched += std::abs(p.b - expected(base.b, Palette::magenta.b)) <= 1.5 ? 1 : 0;
    }
    EXPECT_EQ(matched, 9);
}

// Every pixel of the floor cells at least `margin` cells away from (cx, cy) is the same in both.
bool farFloorSame(const Room& room, const Bitmap& a, const Bitmap& b, int cx, int cy, int margin) {
    for (int row = 0; row < kRoomRows; ++row) {
        for (int column = 0; column < kRoomColumns; ++column) {
            if (room.tiles[tileIndex(column, row)] != kTileFloor) continue;
            if (std::abs(column - cx) < margin && std::abs(row - cy) < margin) continue;
            for (int y = row * 64; y < row * 64 + 64; ++y) {
                for (int x = column * 64; x < column * 64 + 64; ++x) {
                    if (a.pixel(x, a.height() - 1 - y) != b.pixel(x, b.height() - 1 - y)) return false;
                }
            }
        }
    }
    return true;
}

TEST(RoomArtTest, WallsAndPillarsDrawNothingFromTheGenerator) {
    Room withWall = makeRoom(RoomKind::key);
    withWall.decor.clear();
    withWall.tiles[tileIndex(2, 2)] = kTileWall;
    Room withPillar = withWall;
    withPillar.tiles[tileIndex(2, 2)] = kTilePillar;
    Room withFloor = withWall;
    withFloor.tiles[tileIndex(2, 2)] = kTileFloor;

    const auto wall = RoomArt::floorImage(withWall, 1);
    const auto pillar = RoomArt::floorImage(withPillar, 1);
    const auto floor = RoomArt::floorImage(withFloor, 1);
    ASSERT_TRUE(wall && pillar && floor);
    EXPECT_FALSE(wall->samePixels(*pillar));
    // The glow of a wall's edges or a pillar reaches about a cell; beyond it nothing moved.
    EXPECT_TRUE(farFloorSame(withWall, *wall, *pillar, 2, 2, 2));
    // A new floor cell draws its own brightness, pebble and crack, shifting every later cell.
    EXPECT_FALSE(farFloorSame(withWall, *wall, *floor, 2, 2, 2));
}

TEST(RoomArtTest, ShortTileListCountsMissingTilesAsWall) {
    Room shortList = makeRoom(RoomKind::treasure);
    Room padded = shortList;
    shortList.tiles.resize(60);
    padded.tiles.resize(60);
    padded.tiles.resize(kRoomTileCount, kTileWall);
    const auto a = RoomArt::floorImage(shortList, 0.5);
    const auto b = RoomArt::floorImage(padded, 0.5);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->samePixels(*b));

    Room empty = shortList;
    empty.tiles.clear();
    Room allWall = shortList;
    allWall.tiles.assign(kRoomTileCount, kTileWall);
    const auto c = RoomArt::floorImage(empty, 0.5);
    const auto d = RoomArt::floorImage(allWall, 0.5);
    ASSERT_TRUE(c && d);
    EXPECT_TRUE(c->samePixels(*d));
}

TEST(RoomArtTest, LockedDoorOpeningGlowsGoldWhateverTheAccent) {
    // The frame of the north opening, left side, halfway up the cell.
    const double frameX = 7 * 64 + 6;
    const double frameY = 8 * 64 + 32;
    Room locked = makeRoom(RoomKind::combat, {{Direction::north, 8, true}});
    Room open = makeRoom(RoomKind::combat, {{Direction::north, 8, false}});
    const auto lockedPicture = RoomArt::floorImage(locked, 2);
    const auto openPicture = RoomArt::floorImage(open, 2);
    ASSERT_TRUE(lockedPicture && openPicture);
    const Bitmap::Rgba gold = at(*lockedPicture, 2, frameX, frameY);
    const Bitmap::Rgba magenta = at(*openPicture, 2, frameX, frameY);
    EXPECT_GT(gold.g, gold.b);
    EXPECT_GT(magenta.b, magenta.g);
}

TEST(RoomArtTest, CentrepieceOnlyInStartAndBossRooms) {
    // The top vertex of the start room's star sits 60 points above the centre.
    const auto start = RoomArt::floorImage(makeRoom(RoomKind::start), 2);
    const auto combat = RoomArt::floorImage(makeRoom(RoomKind::combat), 2);
    ASSERT_TRUE(start && combat);
    const Bitmap::Rgba star = at(*start, 2, 480, 288 + 70);
    const Bitmap::Rgba plain = at(*combat, 2, 480, 288 + 70);
    EXPECT_GT(star.g, plain.g + 10);
}

TEST(RoomArtTest, AccentPerRoomKind) {
    EXPECT_EQ(RoomArt::accent(RoomKind::start), Palette::cyan);
    EXPECT_EQ(RoomArt::accent(RoomKind::combat), Palette::magenta);
    EXPECT_EQ(RoomArt::accent(RoomKind::treasure), Palette::gold);
    EXPECT_EQ(RoomArt::accent(RoomKind::key), Palette::lime);
    EXPECT_EQ(RoomArt::accent(RoomKind::boss), Palette::red);
}

// Door pictures: the colour of a bar and of the chevrons in each look.
TEST(RoomArtTest, DoorPicturesTakeTheirColourFromTheLook) {
    auto draw = [](RoomArt::DoorLook look, RGB colour) {
        auto canvas = Canvas::create(128, 128);
        canvas->scale(2, 2);
        RoomArt::drawDoor(*canvas, look, colour);
        return canvas->makeBitmap();
    };
    auto pixelAt = [](const Bitmap& b, double x, double y) {
        return b.straightPixel(static_cast<int>(x * 2), 127 - static_cast<int>(y * 2));
    };
    const Bitmap open = draw(RoomArt::DoorLook::open, Palette::magenta);
    const Bitmap closed = draw(RoomArt::DoorLook::closed, Palette::magenta);
    const Bitmap locked = draw(RoomArt::DoorLook::locked, Palette::magenta);

    const Bitmap::Rgba chevron = pixelAt(open, 32, 34);
    EXPECT_GT(chevron.r, 200);
    EXPECT_LT(chevron.g, 90);
    EXPECT_GT(chevron.b, 160);
    EXPECT_LT(pixelAt(open, 7, 50).a, 10);  // no posts on an open door, only the chevrons' glow

    const Bitmap::Rgba bar = pixelAt(closed, 19, 50);
    EXPECT_GT(bar.a, 230);
    EXPECT_GT(bar.r, 230);
    EXPECT_LT(bar.g, 70);
    EXPECT_GT(bar.b, 190);

    const Bitmap::Rgba goldBar = pixelAt(locked, 19, 50);
    EXPECT_GT(goldBar.r, 230);
    EXPECT_GT(goldBar.g, 170);
    EXPECT_LT(goldBar.b, 90);
    // The padlock's dark body under the gold keyhole ring.
    const Bitmap::Rgba body = pixelAt(locked, 25, 21);
    EXPECT_GT(body.a, 240);
    EXPECT_LT(body.r, 80);
    EXPECT_LT(pixelAt(closed, 25, 21).a, 200);
}

}  // namespace
}  // namespace qv
