#include <gtest/gtest.h>

#include <cstring>

#include "platform/dispatch/Clock.h"
#include "platform/ui/UiHost.h"

namespace qv::view {
namespace {

Bitmap render(std::function<AnyView()> body, Size window = {100, 100}, double scale = 1) {
    ManualClock clock;
    UiHost host({.windowPoints = window, .scale = scale, .clock = clock.clock()});
    host.setScreen("title", std::move(body));
    host.update();
    return host.composite();
}

TEST(Drawing, ShapesFillTheirFramesInWindowPoints) {
    const Bitmap b = render([] {
        return colorFill(Color{1, 0, 0, 1}).frame(40, 20).padding(EdgeInsets{0, 0, 60, 40});  // top-left quadrant
    }, {100, 100}, 2);
    ASSERT_EQ(b.width(), 200);
    EXPECT_EQ(b.pixel(5 * 2 + 60, 40 + 5), 0xFFFF0000u);  // inside: 30 ... 70 x 40 ... 60 at scale 2
    EXPECT_EQ(b.pixel(10, 10), 0u);
}

// A picture with a smaller copy for the screen is drawn from the copy while the copy has a
// pixel for every pixel covered, and from the whole picture at a larger scale.
TEST(Drawing, AnImageIsDrawnFromItsSmallerCopyOnlyWhereItIsSharpEnough) {
    const auto solid = [](int side, std::uint32_t argb) {
        std::vector<std::uint8_t> pixels(std::size_t(side) * side * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &argb, 4);
        return Bitmap(side, side, side * 4, std::move(pixels));
    };
    const Bitmap copy = solid(40, 0xFFFF0000u), whole = solid(80, 0xFF0000FFu);
    const auto body = [&] { return image(copy, whole).frame(40, 40); };
    EXPECT_EQ(render(body, {40, 40}, 1).pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(render(body, {40, 40}, 2).pixel(40, 40), 0xFF0000FFu);
}

TEST(Drawing, GroupOpacityComposesOverlapsOnce) {
    const Bitmap b = render([] {
        return zstack({colorFill(Color{1, 0, 0, 1}).frame(40, 40), colorFill(Color{0, 0, 1, 1}).frame(20, 20)})
            .opacity(0.5);
    });
    // The blue square covers the red one inside the group: half-transparent blue, no red.
    const Bitmap::Rgba centre = b.straightPixel(50, 50);
    EXPECT_NEAR(centre.a, 128, 2);
    EXPECT_LT(centre.r, 8);
    EXPECT_GT(centre.b, 240);
    EXPECT_NEAR(b.straightPixel(33, 33).a, 128, 2);
}

TEST(Drawing, ShadowsGlowAroundTheShape) {
    const Bitmap b = render([] {
        return shape(Shape::roundedRect(6), {.fill = Paint::solid(Color::white())}).frame(40, 20).shadow(Color{0, 1, 1, 1}, 10);
    });
    EXPECT_GT(b.straightPixel(50, 34).a, 20);  // 4 points above the top edge
    EXPECT_GT(b.straightPixel(50, 34).g, 200);
    EXPECT_EQ(b.pixel(50, 2), 0u);             // beyond three deviations
}

TEST(Drawing, ScaleAboutTheCentreShrinksThePicture) {
    const Bitmap b = render([] { return colorFill(Color{1, 0, 0, 1}).frame(40, 40).scaleEffect(0.5); });
    EXPECT_EQ(b.pixel(50, 50), 0xFFFF0000u);
    EXPECT_EQ(b.pixel(33, 33), 0u);
}

TEST(Drawing, TextAndGradientsPaint) {
    const Bitmap b = render([] {
        return vstack({text("QUOR", TextSpec{.style = {.font = {FontFace::heavy, 24}},
                                             .fill = Paint::linear(Gradient::evenlySpaced({Color::white(), Color{1, 0.7, 0.94, 1}}),
                                                                   UnitPoint::top(), UnitPoint::bottom())}),
                       shape(Shape::circle(), {.fill = Paint::angular(Gradient::evenlySpaced({Color{1, 0, 0, 1}, Color{0, 0, 1, 1},
                                                                                            Color{1, 0, 0, 1}}),
                                                                      UnitPoint::center())})
                           .frame(30, 30)},
                      4);
    }, {120, 120});
    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) inked += b.straightPixel(x, y).a > 128;
    }
    EXPECT_GT(inked, 100);
    // The angular fill turns from red at the right through blue at the left (y down: clockwise).
    const Bitmap::Rgba right = b.straightPixel(60 + 12, 60 + 19), left = b.straightPixel(60 - 12, 60 + 19);
    EXPECT_GT(right.r, left.r);
    EXPECT_GT(left.b, right.b);
}

}  // namespace
}  // namespace qv::view
