/*
 * Checks the display's pure text and scale functions with tables of inputs and expected results.
 * No display is built, since the functions are static and depend only on their arguments.
 */
#include <limits>

#include <gtest/gtest.h>

#include "scene/hud/HUDNode.h"

namespace qv {
namespace {

// Truncation keeps the clock from showing time not yet reached: 3599.999 stays at 59:59.99 and
// does not carry into the next minute. Minutes grow past two digits instead of turning into hours,
// and negative or non-finite input reads as zero.
TEST(HudText, FormatsTimesTruncatingEveryPart) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {-3, "00:00.00"},
        {0, "00:00.00"},
        {61.257, "01:01.25"},
        {3599.999, "59:59.99"},
        {6000, "100:00.00"},
        // Binary fractions: (s - floor(s)) x 100 lands just under the hundredth here.
        {0.29, "00:00.28"},
        {2.3, "00:02.29"},
        // and just over it here, so it stays.
        {1.29, "00:01.29"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00.00"},
        {-std::numeric_limits<double>::infinity(), "00:00.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(HUDNode::formatTime(c.seconds), c.text) << c.seconds;
}

// The smallest 64-bit value has no positive counterpart in its type, so simply negating it would
// overflow. The case of -999 checks that no comma follows the sign.
TEST(HudText, GroupsScoresByThousandsWithCommas) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1,000"},
        {1250, "1,250"},    {-1234, "-1,234"},    {1234567, "1,234,567"},
        {-999, "-999"},     {100000, "100,000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(HUDNode::formatScore(c.value), c.text) << c.value;
}

// Room ids start at 0 and the shown number at 1, so id 3 reads as room 4.
TEST(HudText, NamesTheRoomByNumberAndKind) {
    const struct {
        int id;
        RoomKind kind;
        const char* text;
    } cases[] = {
        {0, RoomKind::start, "ROOM 1 \u00B7 ENTRANCE"},  {3, RoomKind::combat, "ROOM 4 \u00B7 COMBAT"},
        {4, RoomKind::treasure, "ROOM 5 \u00B7 TREASURY"}, {6, RoomKind::key, "ROOM 7 \u00B7 KEY VAULT"},
        {8, RoomKind::boss, "ROOM 9 \u00B7 BOSS"},
    };
    for (const auto& c : cases) {
        Room room;
        room.id = c.id;
        room.kind = c.kind;
        EXPECT_EQ(HUDNode::roomText(room), c.text);
    }
}

// The smaller ratio decides: 1800 by 500 is held at 1 by its height and 900 by 1000 by its width.
TEST(HudText, ScaleFollowsTheSceneWithinItsClamp) {
    const struct {
        Size size;
        double ui;
    } cases[] = {{{900, 500}, 1}, {{1280, 800}, 1280.0 / 900}, {{640, 360}, 0.72}, {{2560, 1600}, 1.45},
                 {{1800, 500}, 1}, {{900, 1000}, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(HUDNode::uiScale(c.size), c.ui) << c.size.width;
}

}  // namespace
}  // namespace qv
