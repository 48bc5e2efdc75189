#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Occlusion.h"

namespace qv {
namespace {

// Corners as the renderer lists them, in pixels with y down: bottom-left, bottom-right,
// top-right, top-left.
std::array<Point, 4> rect(double x0, double y0, double x1, double y1) { return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}}; }

TEST(Occlusion, APictureCoversTheWholePixelsInsideItAndTouchesThoseItCrosses) {
    const struct {
        std::array<Point, 4> corners;
        std::optional<PixelRect> covered;
        PixelRect touched;
    } cases[] = {
        {rect(0, 0, 1280, 768), PixelRect{0, 0, 1280, 768}, {0, 0, 1280, 768}},
        {rect(0.5, 16.25, 100.5, 40.75), PixelRect{1, 17, 99, 23}, {0, 16, 101, 25}},
        {{{{100, 40.75}, {0.5, 40.75}, {0.5, 16.25}, {100, 16.25}}}, PixelRect{1, 17, 99, 23}, {0, 16, 100, 25}},  // mirrored
        {rect(3.2, 3.2, 3.8, 9), std::nullopt, {3, 3, 1, 6}},  // narrower than a pixel
        {{{{0, 10}, {10, 10.5}, {10, 0.5}, {0, 0}}}, std::nullopt, {0, 0, 10, 11}},  // turned
        {rect(0, 0, NAN, 5), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touched.w);
        EXPECT_EQ(coveredPixels(c.corners), c.covered);
        EXPECT_EQ(touchedPixels(c.corners), c.touched);
    }
}

TEST(Occlusion, OutsideAHoleAreAtMostFourRectanglesThatAddUp) {
    const PixelRect window{0, 0, 1280, 800};
    const struct {
        PixelRect hole;
        std::vector<PixelRect> parts;
    } cases[] = {
        // The room letterboxed: the strips above and below.
        {{0, 16, 1280, 768}, {{0, 0, 1280, 16}, {0, 784, 1280, 16}}},
        // Pillarboxed and shaken a little: every side.
        {{40, 2, 1200, 790}, {{0, 0, 1280, 2}, {0, 792, 1280, 8}, {0, 2, 40, 790}, {1240, 2, 40, 790}}},
        {{-10, -10, 2000, 2000}, {}},
        {{2000, 0, 10, 10}, {window}},
        {{0, 0, 0, 0}, {window}},
    };
    for (const auto& c : cases) {
        const std::vector<PixelRect> parts = outside(window, c.hole);
        EXPECT_EQ(parts, c.parts) << c.hole.x << "," << c.hole.y;
    }
    EXPECT_TRUE(outside({}, {0, 16, 1280, 768}).empty());
}

// Filtering changes nothing only for a picture laid upright on whole pixels at its own size.
TEST(Occlusion, APictureIsDrawnPixelForTexelOnlyUprightOnWholePixelsAtItsSize) {
    const auto mirrored = [](std::array<Point, 4> c) { return std::array<Point, 4>{c[1], c[0], c[3], c[2]}; };
    const struct {
        std::array<Point, 4> corners;
        bool pixelForTexel;
    } cases[] = {
        {rect(10, 20, 110, 70), true},
        {rect(10.0002, 20, 110.0002, 70), true},   // a rounding error off the grid
        {rect(10.5, 20, 110.5, 70), false},        // between pixels
        {rect(10, 20, 111, 70), false},            // stretched
        {rect(10, 20, 60, 45), false},             // shrunk (a card at half its size)
        {mirrored(rect(10, 20, 110, 70)), false},
        {{{{10, 70}, {110, 71}, {110, 21}, {10, 20}}}, false},  // turned a little
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawnPixelForTexel(c.corners, 100, 50), c.pixelForTexel) << c.corners[0].x << "," << c.corners[1].x;
    }
}

}  // namespace
}  // namespace qv
