/*
 * Checks the fixed colours and the colours that rarities and trails take from them. Most
 * comparisons are exact, which works because both sides come from the same division of a byte by
 * 255. Expected values are given as named constants, fractions or bytes, so a mismatch points at
 * the colour and not at rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/Palette.h"
#include "art/WorldColours.h"

namespace qv {
namespace {

TEST(Palette, ColoursAreExactByteFractions) {
    EXPECT_EQ(Palette::cyan.r, 34 / 255.0);
    EXPECT_EQ(Palette::cyan.g, 240 / 255.0);
    EXPECT_EQ(Palette::cyan.b, 1.0);
    EXPECT_EQ(Palette::background.r, 0.027450980392156862);
    EXPECT_EQ(RGB::fromBytes(7, 2, 26), Palette::background);
    RGB nudged = Palette::background;
    // The next double above 2 / 255 differs in the last bit only, so this shows that equality has
    // no tolerance.
    nudged.g = std::nextafter(nudged.g, 1.0);
    EXPECT_NE(nudged, Palette::background);
    EXPECT_EQ(Palette::backgroundColor.rgb, Palette::background);
    EXPECT_EQ(Palette::backgroundColor.opacity, 1.0);
}

TEST(Palette, DisplayColoursComeFromTheirConstants) {
    EXPECT_EQ(Palette::cyanColor.rgb, Palette::cyan);
    EXPECT_EQ(Palette::orangeColor.rgb, Palette::orange);
    EXPECT_EQ(Palette::textDimColor.rgb, Palette::textDim);
    EXPECT_EQ(Palette::shadowColor.opacity, 1.0);
    // #07021A in sRGB bytes.
    const RGB bg = Palette::backgroundColor.rgb;
    EXPECT_EQ(std::lround(bg.r * 255), 0x07);
    EXPECT_EQ(std::lround(bg.g * 255), 0x02);
    EXPECT_EQ(std::lround(bg.b * 255), 0x1A);
}

TEST(WorldColours, RarityColours) {
    EXPECT_EQ(rgb(Rarity::rare), Palette::blue);
    EXPECT_EQ(rgb(Rarity::common), RGB::fromBytes(0xD9, 0xE2, 0xFF));
    EXPECT_EQ(rgb(Rarity::epic), RGB::fromBytes(0xC6, 0x4B, 0xFF));
    EXPECT_EQ(rgb(Rarity::legendary), RGB::fromBytes(0xFF, 0xB0, 0x20));
}

TEST(WorldColours, TrailColours) {
    EXPECT_TRUE(colors(TrailStyle::none).empty());
    // The two iterators come from separate calls, so colors must refer to the same stored list
    // each time. Comparing vectors also fixes the order of the colours.
    auto list = [](TrailStyle t) { return std::vector<RGB>(colors(t).begin(), colors(t).end()); };
    EXPECT_EQ(list(TrailStyle::ember), (std::vector<RGB>{Palette::orange, Palette::gold, Palette::red}));
    EXPECT_EQ(list(TrailStyle::aurora), (std::vector<RGB>{Palette::lime, Palette::cyan, Palette::blue}));
    EXPECT_EQ(list(TrailStyle::prism),
              (std::vector<RGB>{Palette::magenta, Palette::cyan, Palette::gold, Palette::lime}));
}

}  // namespace
}  // namespace qv
