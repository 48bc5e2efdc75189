/*
 * Checks the arithmetic between colours and packed pixels, and how a gradient's stops become a
 * colour at a given position. Each table row holds an input and its exact result, including clear
 * pixels, values out of range, and stops that are unordered, shared or not finite. No canvas is
 * involved, so a failure here points at the maths and not at the drawing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/canvas/Gradient.h"
#include "platform/canvas/PixelColor.h"

namespace qv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PixelColor, UnpremultipliedRoundsAndKeepsClearAndOpaquePixels) {
    struct Case {
        std::uint32_t premultiplied, straight;
    };
    // Each component becomes c * 255 / alpha, rounded: 0x40 at alpha 0x80 is 64 * 255 / 128 =
    // 127.5, hence 0x80. In the last row 255 * 255 / 16 is over 4000 and is cut to 255.
    const Case cases[] = {
        {0x00000000, 0x00000000},
        {0x00123456, 0x00123456},  // no alpha to divide by: left as it is
        {0xff123456, 0xff123456},
        {0x80404000, 0x80808000},
        {0x01010000, 0x01ff0000},
        {0x10ff0000, 0x10ff0000},  // brighter than its alpha: held to 255
    };
    for (const Case& c : cases) EXPECT_EQ(unpremultiplied(c.premultiplied), c.straight) << std::hex << c.premultiplied;
}

TEST(PixelColor, PremultipliedPixelHoldsComponentsToTheirRange) {
    // Half alpha is 127.5, rounded to 0x80, and green is 0.5 * 0.5 * 255 = 63.75, rounded to 0x40.
    EXPECT_EQ(premultipliedPixel({1, 0.5, 0, 0.5}), 0x80804000u);
    EXPECT_EQ(premultipliedPixel({2, -1, 1, 1}), 0xffff00ffu);
    EXPECT_EQ(premultipliedPixel({1, 1, 1, -0.5}), 0u);
}

TEST(GradientRamp, OneEdgeRuleForEveryGradient) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    struct Case {
        const char* what;
        std::vector<Gradient::Stop> stops;
        double t;
        Color expected;
    };
    const Case cases[] = {
        {"before the first stop", {{0.25, red}, {0.75, blue}}, 0.1, red},
        {"past the last stop", {{0.25, red}, {0.75, blue}}, 0.9, blue},
        {"between two stops", {{0.25, red}, {0.75, blue}}, 0.5, {0.5, 0, 0.5, 1}},
        {"stops given out of order", {{0.75, blue}, {0.25, red}}, 0.5, {0.5, 0, 0.5, 1}},
        {"on a location two stops share: the later", {{0, red}, {0.5, red}, {0.5, blue}, {1, blue}}, 0.5, blue},
        {"just before a shared location", {{0, red}, {0.5, red}, {0.5, blue}, {1, blue}}, 0.4999, red},
        {"a location that is not finite is left out", {{kNaN, green}, {0, red}, {1, blue}}, 0.5, {0.5, 0, 0.5, 1}},
        {"a colour that is not finite is left out", {{0, red}, {0.5, {kInf, 0, 0, 1}}, {1, blue}}, 0.5, {0.5, 0, 0.5, 1}},
        {"locations are held to 0 ... 1", {{-1, red}, {2, blue}}, 0.5, {0.5, 0, 0.5, 1}},
        {"no stops: clear", {}, 0.5, Color::clear()},
        {"no usable stops: clear", {{kNaN, red}}, 0.5, Color::clear()},
    };
    for (const Case& c : cases) {
        // The ramp sorts and filters the stops itself, so the rows hand them over raw.
        const Color got = GradientRamp(Gradient{c.stops}).at(c.t);
        EXPECT_DOUBLE_EQ(got.r, c.expected.r) << c.what;
        EXPECT_DOUBLE_EQ(got.g, c.expected.g) << c.what;
        EXPECT_DOUBLE_EQ(got.b, c.expected.b) << c.what;
        EXPECT_DOUBLE_EQ(got.a, c.expected.a) << c.what;
    }
}

}  // namespace
}  // namespace qv
