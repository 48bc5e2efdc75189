/*
 * Checks the picture a finished run is shared as, from its texts and map geometry to the encoded
 * PNG. Most tests start from one sample RunResult, change a few fields and compare what
 * ShareCardView, RunMapView or the renderer derives from them. renderShareCard draws and encodes
 * in one go, while drawShareCard, encodeShareCardPng and withPng do it in steps, and both ways
 * must give the same bytes. The map tests also feed in damaged or extreme results, which must
 * still produce a card.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ui/card/RunMapView.h"
#include "ui/card/ShareCardView.h"
#include "ui/card/ShareCardRenderer.h"

namespace qv {
namespace {

// A nine-room result: a line of rooms 0-1-2 with a branch, the boss at room 8.
RunResult sampleResult(RunOutcome outcome) {
    // The tests below rely on these numbers: nine rooms, boss phase 3 and the leading seed digits
    // 123456. A change here shifts their expected texts and geometry.
    RunResult r;
    r.mode = RunMode::daily(12, "2026-12-21");
    r.seed = 0x1234'5678'9ABC'DEF0ull;
    r.playerClass = PlayerClass::archer;
    r.outcome = outcome;
    r.seconds = 73.18;
    r.roomKinds = std::vector<RoomKind>(9, RoomKind{});
    // Two entries a room, column then row: room 0 is at (2, 2) and room 8 at (2, 5). The columns
    // run from 1 to 3 and the rows from 2 to 5. roomLinks is flat in the same way, two room
    // indices a link.
    r.roomGrid = {2, 2, 2, 3, 1, 3, 3, 3, 2, 4, 1, 4, 3, 4, 1, 2, 2, 5};
    r.roomLinks = {0, 1, 1, 2, 1, 3, 1, 4, 2, 5, 3, 6, 2, 7, 4, 8};
    r.stats.visitedRooms = {0, 1, 2, 3, 4, 8};
    r.stats.clearedRooms = {1, 2, 3};
    r.stats.kills = {4, 3, 2};
    r.stats.loot = {1, 2, 0, 1};
    r.bossPhaseReached = 3;
    if (outcome == RunOutcome::death) r.stats.deathRoom = 4;
    r.score.kills = 12345;
    return r;
}

// Reads four bytes, highest first; the caller must make sure that at + 3 is inside b. The bytes
// are widened before the shift because a uint8_t promotes to signed int, where 0x80 << 24 does not
// fit.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

TEST(ShareImage, IsA1080By1350PngWithTheRunsCaption) {
    const RunResult result = sampleResult(RunOutcome::victory);
    const auto image = renderShareCard(result, true);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->image().width(), 1080);
    EXPECT_EQ(image->image().height(), 1350);
    const auto& png = image->pngData();
    // The PNG signature (8 bytes) and the IHDR chunk (25) make 33. The assertion stops the test
    // before the reads below, which reach byte 23, could run past the end.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(bigEndian(png, 16), 1080u);  // IHDR width and height
    EXPECT_EQ(bigEndian(png, 20), 1350u);
    EXPECT_EQ(image->caption(), result.shareText());
    EXPECT_STREQ(ShareImage::kSuggestedFileName, "Quorvale.png");
    // Opaque everywhere, the border's gradient at the corners.
    EXPECT_EQ(image->image().pixel(0, 0) >> 24, 0xffu);
    // The top byte of a pixel is its alpha; (540, 675) is the middle of the card.
    EXPECT_EQ(image->image().pixel(540, 675) >> 24, 0xffu);
}

// Rendering must be repeatable down to the PNG bytes, because ShareImage equality is expected to
// follow them. The third render changes nothing but the best flag, which has to show in the
// picture.
TEST(ShareImage, SameResultSameBytesEqualityByBytes) {
    const RunResult result = sampleResult(RunOutcome::death);
    const auto a = renderShareCard(result, false);
    const auto b = renderShareCard(result, false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pngData(), b->pngData());
    EXPECT_EQ(*a, *b);
    const auto best = renderShareCard(result, true);
    ASSERT_TRUE(best);
    EXPECT_NE(*a, *best);
    EXPECT_EQ(best->caption(), a->caption());  // the caption does not know about the badge
    EXPECT_EQ(encodeShareCardPng(Bitmap{}), std::nullopt);
}

// Splits the work as a caller can: draw here, encode on another thread, then attach the bytes.
// Until withPng is called the drawn card has its picture and caption but reports no PNG.
TEST(ShareImage, APictureEncodedOnAnotherThreadGivesTheSameCard) {
    for (const bool best : {false, true}) {
        const RunResult result = sampleResult(best ? RunOutcome::victory : RunOutcome::death);
        const auto whole = renderShareCard(result, best);
        const auto drawn = drawShareCard(result, best);
        ASSERT_TRUE(whole && drawn);
        EXPECT_FALSE(drawn->hasPng());
        EXPECT_TRUE(drawn->image().samePixels(whole->image()));
        EXPECT_EQ(drawn->caption(), whole->caption());
        std::optional<std::vector<std::uint8_t>> png;
        // The lambda writes png by reference, so join must come before the assertion reads it.
        std::thread([&] { png = encodeShareCardPng(drawn->image()); }).join();
        ASSERT_TRUE(png);
        const ShareImage finished = drawn->withPng(std::move(*png));
        EXPECT_EQ(finished.pngData(), whole->pngData()) << best;
        EXPECT_TRUE(finished.hasPng());
    }
}

TEST(ShareCardView, SubtitleForDailyAndPracticeRuns) {
    // The texts are worked out from card.result at the time of the call, so the test can change
    // the mode and seed in place and ask again. badgeText gives its wording even though this card
    // is built with false.
    ShareCardView card{sampleResult(RunOutcome::victory), false};
    EXPECT_EQ(card.subtitle(), "DAILY DUNGEON #12 \u00B7 DEC 21, 2026");
    EXPECT_EQ(card.routeTitle(), "TODAY'S ROUTE");
    EXPECT_EQ(card.badgeText(), "NEW DAILY BEST");
    card.result.mode = RunMode::practice();
    // A practice run shows the top 24 bits of the seed as six hex digits: 0x123456789ABCDEF0 gives
    // 123456. Leading zeros are kept, so a seed below 2^40 still fills all six places.
    EXPECT_EQ(card.subtitle(), "PRACTICE RUN \u00B7 SEED 123456");
    card.result.seed = (std::uint64_t(1) << 40) - 1;  // below 2^40: six zeros
    EXPECT_EQ(card.subtitle(), "PRACTICE RUN \u00B7 SEED 000000");
    card.result.seed = 0xABCDEF0000000000ull;
    EXPECT_EQ(card.subtitle(), "PRACTICE RUN \u00B7 SEED ABCDEF");
    EXPECT_EQ(card.routeTitle(), "YOUR ROUTE");
    EXPECT_EQ(card.badgeText(), "NEW PERSONAL BEST");
    EXPECT_EQ(card.footer(), "Practice makes the daily \u00B7 #Quorvale");
}

TEST(ShareCardView, HeadlineSizeByLength) {
    struct Case {
        RunOutcome outcome;
        std::optional<std::int64_t> deathRoom;
        const char* headline;
        double size;
    };
    // The headlines of 9 and 10 characters get size 100, those of 14 and 16 get 84. In a run of
    // nine rooms, death room 9 is worded as the boss and 4 as a plain number.
    for (const Case& c : {Case{RunOutcome::victory, std::nullopt, "BOSS SLAIN", 100},
                          Case{RunOutcome::death, std::nullopt, "RUN ENDED", 100},
                          Case{RunOutcome::death, 4, "FELL IN ROOM 4", 84},
                          Case{RunOutcome::death, 9, "FELL TO THE BOSS", 84}}) {
        ShareCardView card{sampleResult(c.outcome), false};
        // Overwrites the room that sampleResult sets for a death; without this the RUN ENDED case
        // would still hold room 4.
        card.result.stats.deathRoom = c.deathRoom;
        EXPECT_EQ(card.result.headline(), c.headline);
        EXPECT_EQ(card.headlineSize(), c.size) << c.headline;
    }
}

TEST(ShareCardView, BossTextAndTileSizes) {
    ShareCardView card{sampleResult(RunOutcome::victory), false};
    EXPECT_EQ(card.bossText(), "SLAIN");
    EXPECT_EQ(card.outcomeColor(), Palette::goldColor);
    card.result.outcome = RunOutcome::death;
    // Phase 0 means the boss was never met. On a victory the phase is not shown, although the
    // sample holds 3.
    card.result.bossPhaseReached = 0;
    EXPECT_EQ(card.bossText(), "NOT REACHED");
    card.result.bossPhaseReached = 2;
    EXPECT_EQ(card.bossText(), "PHASE 2/3");
    EXPECT_EQ(card.outcomeColor(), Palette::redColor);
    // With false the size falls with the text's length: 40 for three characters, 28 for nine or
    // eleven. The tile asked for with true gets 70 for "12,345".
    EXPECT_EQ(ShareCardView::statValueSize(false, "NOT REACHED"), 28);
    EXPECT_EQ(ShareCardView::statValueSize(false, "PHASE 2/3"), 28);
    EXPECT_EQ(ShareCardView::statValueSize(false, "7/9"), 40);
    EXPECT_EQ(ShareCardView::statValueSize(true, "12,345"), 70);
}

TEST(RunMapView, LinksToRoomsThatDoNotExistAreSkipped) {
    RunResult r = sampleResult(RunOutcome::victory);
    // Read in pairs this is 0-1, 1-99, -3-2, 2-8 and a lone 5. With rooms 0 to 8, the first and
    // fourth pairs remain, in their stored order.
    r.roomLinks = {0, 1, 1, 99, -3, 2, 2, 8, 5};  // a bad index each way, a trailing odd entry
    const auto layout = RunMapView{r}.layout(190, 190);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->links.size(), 2u);
    EXPECT_EQ(layout->links[0], std::make_pair(0, 1));
    EXPECT_EQ(layout->links[1], std::make_pair(2, 8));
    // Drawing it is safe too.
    EXPECT_TRUE(renderShareCard(r, false).has_value());
}

// A stored result may hold any 64-bit counts: the map's spans and the loot tile's sum used to
// overflow (undefined behaviour; the map drew the rooms of the widest grid in reverse).
TEST(RunMapView, ExtremeGridsAndCountsAreDrawnWithoutOverflow) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max(), kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* what;
        std::vector<std::int64_t> grid;
    } cases[] = {
        {"widest columns", {kMin, 0, kMax, 0}},
        {"widest rows", {0, kMax, 0, kMin}},
        {"both", {kMin, kMin, kMax, kMax}},
    };
    for (const auto& c : cases) {
        RunResult r = sampleResult(RunOutcome::victory);
        // The grids below hold two pairs, so the room list is cut to two to match them.
        r.roomKinds.resize(2);
        r.roomGrid = c.grid;
        r.roomLinks = {0, 1};
        // Adding the first two counts already exceeds 64 bits; the card rendered at the end of the
        // loop has to cope with that sum.
        r.stats.loot = {kMax, kMax, kMin, kMax};
        const auto layout = RunMapView{r}.layout(190, 190);
        ASSERT_TRUE(layout) << c.what;
        EXPECT_GT(layout->cell, 0) << c.what;
        // The room further east (north) is drawn further right (higher up), in the frame.
        const Point a = layout->centres[0], b = layout->centres[1];
        // Compares the order on the map with the order in the grid. Rooms that share a column or
        // row give false on both sides, so they must not be drawn apart in the wrong direction.
        EXPECT_EQ(a.x < b.x, c.grid[0] < c.grid[2]) << c.what;
        EXPECT_EQ(a.y > b.y, c.grid[1] < c.grid[3]) << c.what;
        // The margin of 1e-6 allows for rounding at the edge of the 190-point frame.
        for (const Point p : {a, b}) {
            const bool inside = p.x > -1e-6 && p.x < 190 + 1e-6 && p.y > -1e-6 && p.y < 190 + 1e-6;
            EXPECT_TRUE(inside) << c.what << ": " << p.x << ", " << p.y;
        }
        EXPECT_TRUE(renderShareCard(r, false).has_value()) << c.what;
    }
}

TEST(RunMapView, GridGeometry) {
    RunResult r = sampleResult(RunOutcome::victory);
    const auto layout = RunMapView{r}.layout(190, 190);
    ASSERT_TRUE(layout);
    // Three columns, four rows: c = min(60.8, 190 / 3, 190 / 4); the northmost row on top.
    EXPECT_DOUBLE_EQ(layout->cell, 190.0 / 4);
    // y grows downwards, so room 8 in row 5 has a smaller y than room 0 in row 2. Room 0 is in
    // column 2, the middle of 1 to 3, hence x = 95.
    EXPECT_LT(layout->centres[8].y, layout->centres[0].y);
    EXPECT_DOUBLE_EQ(layout->centres[0].x, 95);

    RunResult single;
    single.roomKinds = {RoomKind{}};
    single.roomGrid = {4, 7};
    const auto one = RunMapView{single}.layout(190, 190);
    ASSERT_TRUE(one);
    // The first term wins, 60.8 against 63.3, so a lone room does not fill the frame. It sits in
    // the middle whatever its grid position, here (4, 7).
    EXPECT_DOUBLE_EQ(one->cell, std::min(190 * 0.32, 190.0 / 3));
    EXPECT_DOUBLE_EQ(one->centres[0].x, 95);
    EXPECT_DOUBLE_EQ(one->centres[0].y, 95);

    single.roomGrid = {4};  // fewer than two entries a room: nothing to draw
    EXPECT_FALSE(RunMapView{single}.layout(190, 190));
    EXPECT_FALSE(RunMapView{RunResult{}}.layout(190, 190));
    // A result without a usable map still gives a card.
    EXPECT_TRUE(renderShareCard(single, false).has_value());
}

}  // namespace
}  // namespace qv
