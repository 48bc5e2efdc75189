#include <gtest/gtest.h>

#include <cmath>

#include "art/Palette.h"

// The palette is a header of constants that the world's colour tables name, so it is
// checked with the world.
namespace qv {
namespace {

TEST(Palette, ColoursAreExactByteFractions) {
    EXPECT_EQ(Palette::cyan.r, 34 / 255.0);
    EXPECT_EQ(Palette::cyan.g, 240 / 255.0);
    EXPECT_EQ(Palette::cyan.b, 1.0);
    EXPECT_EQ(Palette::background.r, 0.027450980392156862);
    EXPECT_EQ(RGB::fromBytes(7, 2, 26), Palette::background);
    RGB nudged = Palette::background;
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

}  // namespace
}  // namespace qv
