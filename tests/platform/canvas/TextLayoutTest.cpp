/*
 * Checks text layout by its measurements, and canvas drawing by the pixels it leaves. The layout
 * tests compare widths, heights, scales and line counts of blocks laid out under different limits,
 * mostly relative to one another rather than to fixed font metrics. The drawing tests each paint
 * on a small canvas of their own, take a bitmap and sample a few points, covering angular
 * gradients, layers with group opacity and shadows drawn without their shape.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas/AngularGradient.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/TextLayout.h"

namespace qv {
namespace {

// Size 20 with no kerning; the second member is the space added after each character.
const TextStyle kHeavy20{{FontFace::heavy, 20}, 0};

TEST(TextLayout, OneLineThatFitsKeepsItsSize) {
    const TextBlock b = layoutText("SCORE", kHeavy20, {500, 1, 0.5});
    EXPECT_EQ(b.scale, 1);
    EXPECT_FALSE(b.truncated);
    EXPECT_EQ(b.lines, 1);
    EXPECT_GT(b.width, 40);
    EXPECT_LE(b.width, 500);
    EXPECT_GT(b.baseline, 0);
    EXPECT_GT(b.height, b.baseline);
    EXPECT_FALSE(b.empty());
    // The outline covers the whole line, however far it runs.
    const TextBlock wide = layoutText("A VERY LONG LINE OF TEXT THAT RUNS FAR TO THE RIGHT", kHeavy20);
    EXPECT_NEAR(wide.outline.controlBounds().maxX(), wide.width, 25);
}

TEST(TextLayout, ShrinksToTheLargestScaleThatFitsThenCuts) {
    // The width without a limit is the yardstick for the cases below. At 0.8 and 0.65 of it the
    // line can shrink enough, as the minimum scales are 0.5 and 0.6. At 0.4 it stops at scale 0.6
    // and is cut, and at 0.9 a minimum of 1.0 forbids shrinking, so it is cut at full size.
    const double natural = layoutText("NOT REACHED", kHeavy20).width;
    struct Case {
        double maxWidth;
        double minimumScale;
        bool truncated;
    };
    for (const Case c : {Case{natural * 0.8, 0.5, false}, Case{natural * 0.65, 0.6, false},
                         Case{natural * 0.4, 0.6, true}, Case{natural * 0.9, 1.0, true}}) {
        const TextBlock b = layoutText("NOT REACHED", kHeavy20, {c.maxWidth, 1, c.minimumScale});
        EXPECT_EQ(b.truncated, c.truncated) << c.maxWidth;
        EXPECT_LE(b.width, c.maxWidth + 0.5) << c.maxWidth;
        EXPECT_GE(b.scale, c.minimumScale - 1e-9);
        if (!c.truncated) EXPECT_GT(b.width, c.maxWidth * 0.95) << "largest scale that fits";
        if (c.truncated) EXPECT_DOUBLE_EQ(b.scale, c.minimumScale);
    }
}

TEST(TextLayout, KerningAddsSpaceAfterEveryCharacter) {
    const double plain = layoutText("ABCD", kHeavy20).width;
    const double spaced = layoutText("ABCD", {{FontFace::heavy, 20}, 3}).width;
    // Four characters at 3 each give 12, the last one included; spacing only the three gaps would
    // give 9 and fail.
    EXPECT_NEAR(spaced - plain, 12, 1.0);
}

TEST(TextLayout, TabularDigitsAreAllOneWidth) {
    const TextStyle tab{{FontFace::heavy, 30}, 0, true};
    EXPECT_NEAR(layoutText("111", tab).width, layoutText("888", tab).width, 0.01);
}

TEST(TextLayout, TwoLinesWithAnEllipsisAndFreeWrapping) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again and again";
    const TextBlock two = layoutText(text, kHeavy20, {150, 2});
    EXPECT_EQ(two.lines, 2);
    EXPECT_TRUE(two.truncated);
    EXPECT_LE(two.width, 150.5);
    // A line limit of 0 means as many lines as the text needs, so nothing is cut.
    const TextBlock all = layoutText(text, kHeavy20, {150, 0});
    EXPECT_GT(all.lines, 2);
    EXPECT_FALSE(all.truncated);
    EXPECT_GT(all.height, two.height);
}

TEST(TextLayout, EmptyAndBrokenTextAreSafe) {
    EXPECT_TRUE(layoutText("", kHeavy20).empty());
    // The two bytes after A are not valid UTF-8; the readable letter must still give an outline.
    EXPECT_FALSE(layoutText(std::string("A\xff\xfe", 3), kHeavy20).empty());
    // A NaN size, kerning and minimum scale with a negative width: the result is not examined,
    // only that the call returns without a fatal failure.
    EXPECT_NO_FATAL_FAILURE(layoutText("X", {{FontFace::bold, std::nan("")}, std::nan("")}, {-5, 1, std::nan("")}));
}

TEST(AngularGradient, ColourFollowsTheAngleAboutTheCentre) {
    auto c = Canvas::create(100, 100);
    ASSERT_TRUE(c);
    const Gradient g = Gradient::evenlySpaced({{1, 0, 0, 1}, {0, 0, 1, 1}});
    drawAngularGradient(*c, g, {50, 50}, 0, {0, 0, 100, 100});
    const Bitmap b = c->makeBitmap();
    // Rows count from the top; user y grows upward. Start angle 0 is +x: red just above the
    // +x axis (angle small), blue just below it (angle near a full turn), half-way at -x.
    const auto justAbove = b.straightPixel(95, 48);
    const auto justBelow = b.straightPixel(95, 52);
    const auto opposite = b.straightPixel(5, 50);
    EXPECT_GT(justAbove.r, 240);
    EXPECT_GT(justBelow.b, 240);
    // Half a turn is half-way from red to blue, so both channels sit near 255 / 2.
    EXPECT_NEAR(opposite.r, 128, 6);
    EXPECT_NEAR(opposite.b, 128, 6);
    EXPECT_EQ(justAbove.a, 255);
}

TEST(AngularGradient, StaysInsideTheClipAndTheBounds) {
    auto c = Canvas::create(60, 60);
    ASSERT_TRUE(c);
    Path p;
    p.addEllipse({10, 10, 40, 40});
    c->clip(p);
    drawAngularGradient(*c, Gradient::evenlySpaced({{1, 1, 1, 1}, {0, 1, 0, 1}}), {30, 30}, 1.0, {0, 0, 60, 60});
    const Bitmap b = c->makeBitmap();
    // The corner lies outside the clipped ellipse, so it must stay fully transparent although the
    // gradient's rectangle covers it.
    EXPECT_EQ(b.pixel(2, 2) >> 24, 0u);
    EXPECT_EQ(b.pixel(30, 30) >> 24, 255u);
    // A gradient without stops over an enormous rectangle must still return; work in proportion to
    // that rectangle would never end in practice.
    EXPECT_NO_FATAL_FAILURE(drawAngularGradient(*c, Gradient{}, {0, 0}, 0, {0, 0, 1e12, 1e12}));
}

TEST(CanvasLayer, GroupOpacityAppliesOnceToOverlappingShapes) {
    auto c = Canvas::create(20, 20);
    ASSERT_TRUE(c);
    c->beginLayer();
    c->setFillColor({1, 0, 0, 1});
    c->fillRect({0, 0, 20, 20});
    c->fillRect({0, 0, 20, 20});
    c->save();  // left open: the layer closes it
    c->endLayer(0.45);
    const Bitmap b = c->makeBitmap();
    // 0.45 × 255 is about 115. Were the opacity applied to each rectangle in turn, the two would
    // build up to 1 - 0.55 × 0.55, or about 178.
    EXPECT_NEAR(int(b.pixel(10, 10) >> 24), 115, 1);
    c->endLayer(0.5);  // unmatched: ignored
    c->restore();
    c->setFillColor({0, 0, 1, 1});
    c->fillRect({0, 0, 5, 5});
    // User y grows upward, so the 5 × 5 square at the origin lands in the bottom rows, and row 18
    // of 20 is inside it. Opaque blue there shows that the unmatched endLayer and restore left the
    // canvas usable.
    EXPECT_EQ(c->makeBitmap().pixel(1, 18), 0xff0000ffu);
}

TEST(CanvasLayer, RadialGradientsInsideALayerStayInIt) {
    auto c = Canvas::create(40, 40);
    ASSERT_TRUE(c);
    c->beginLayer();
    c->drawRadialGradient(Gradient::evenlySpaced({{0, 1, 0, 1}, {0, 1, 0, 1}}), {20, 20}, 0, {20, 20}, 30,
                          GradientExtend::both());
    c->endLayer(0.5);
    // 0.5 × 255 rounds to 128; a gradient painted past the layer, straight onto the canvas, would
    // read 255.
    EXPECT_NEAR(int(c->makeBitmap().pixel(20, 20) >> 24), 128, 1);
}

TEST(CanvasShadow, ShadowOnlyPaintsNoShape) {
    auto c = Canvas::create(60, 60);
    ASSERT_TRUE(c);
    Path p;
    p.addRect({20, 20, 20, 20});
    c->setShadow({0, 0}, 8, {1, 0, 1, 1});
    c->fillShadow(p, 1);
    const Bitmap b = c->makeBitmap();
    const auto centre = b.straightPixel(30, 30);
    EXPECT_GT(centre.a, 100);
    EXPECT_EQ(centre.g, 0);
    // The rectangle begins at x = 20, so column 17 can only be coloured by the blur.
    EXPECT_GT(b.pixel(17, 30) >> 24, 0u);  // blurred past the edge
    c->clearShadow();
    c->fillShadow(p, 1);  // no shadow set: nothing
    EXPECT_TRUE(c->makeBitmap().samePixels(b));
}

}  // namespace
}  // namespace qv
