/*
 * Checks the shared drawing pieces of the interface by their numbers and by the pixels they leave
 * on small canvases. Geometry, sizes and colours are asked of the components directly where they
 * expose them; the rest is painted and read back from a bitmap. Where a test compares two looks,
 * it paints them on separate canvases of the same size so that nothing carries over. Tolerances
 * cover the rounding of 8-bit channels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/canvas/Canvas.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/Icon.h"
#include "ui/kit/IconButtonStyle.h"
#include "ui/kit/KitSheet.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/ScreenHeader.h"
#include "ui/kit/StatPill.h"
#include "ui/kit/Wordmark.h"

namespace qv::kit {
namespace {

// Makes y grow downwards with one unit to a pixel, so the rectangles passed to paint and the
// positions read from the bitmap use the same coordinates.
Canvas topDownCanvas(int w, int h) {
    auto c = Canvas::create(w, h);
    EXPECT_TRUE(c.has_value());
    useTopDownSpace(*c, h, 1);
    return std::move(*c);
}

// With reduced motion the time must not reach the geometry at all, so the values are compared
// exactly, even at a very large time. The calls with false then show that the same functions do
// move.
TEST(NeonBackground, ReduceMotionFreezesGridAndMotes) {
    for (double t : {0.0, 1.3, 787'000'000.25}) {
        EXPECT_EQ(NeonBackground::gridPhase(t, true), 0);
        for (int i = 0; i < 36; ++i) {
            const auto still = NeonBackground::mote(i, 1280, 800, t, true);
            const auto rest = NeonBackground::mote(i, 1280, 800, 0, true);
            EXPECT_EQ(still.centre.x, rest.centre.x);
            EXPECT_EQ(still.centre.y, rest.centre.y);
            EXPECT_EQ(still.radius, rest.radius);
        }
    }
    // The first line lies exactly on the horizon.
    EXPECT_EQ(NeonBackground::gridLineY(0, NeonBackground::gridPhase(5.5, true), 800), 0.58 * 800);
    // Moving, the floor scrolls 0.35 line spacings a second and the motes rise.
    EXPECT_NEAR(NeonBackground::gridPhase(2, false), 0.7, 1e-12);
    // The phase is a fraction of one line spacing and wraps: 3 × 0.35 = 1.05 leaves 0.05.
    EXPECT_NEAR(NeonBackground::gridPhase(3, false), 0.05, 1e-12);
    EXPECT_NE(NeonBackground::mote(3, 1280, 800, 2, false).centre.y, NeonBackground::mote(3, 1280, 800, 0, false).centre.y);
}

// The time still matters with reduced motion, since it drives the twinkle. The frames compared
// pixel by pixel therefore share time 10, and the motes are compared one second apart.
TEST(NeonBackground, FramesWithReduceMotionDifferOnlyInTwinkle) {
    const NeonBackground still{Palette::cyanColor, true};
    Canvas a = topDownCanvas(320, 200), b = topDownCanvas(320, 200);
    still.drawFrame(a, 320, 200, 10);
    still.drawFrame(b, 320, 200, 10);
    EXPECT_TRUE(a.makeBitmap().samePixels(b.makeBitmap()));  // same input, same pixels
    // Motes sit at the same places whatever the time; only their opacity changes.
    const auto m0 = NeonBackground::mote(7, 320, 200, 10, true);
    const auto m1 = NeonBackground::mote(7, 320, 200, 11, true);
    EXPECT_EQ(m0.centre.x, m1.centre.x);
    EXPECT_NE(m0.color.a, m1.color.a);
}

// The variable is read on each call, so one process can see different answers. Unset and "0" both
// mean no reduction, and the test leaves it unset for those that run after it.
TEST(NeonBackground, ReduceMotionComesFromTheEnvironment) {
    ::unsetenv("QUORVALE_REDUCE_MOTION");
    EXPECT_FALSE(reduceMotionFromEnvironment());
    ::setenv("QUORVALE_REDUCE_MOTION", "1", 1);
    EXPECT_TRUE(reduceMotionFromEnvironment());
    ::setenv("QUORVALE_REDUCE_MOTION", "0", 1);
    EXPECT_FALSE(reduceMotionFromEnvironment());
    ::unsetenv("QUORVALE_REDUCE_MOTION");
}

TEST(NeonButton, DisabledIsDrawnAtFortyFivePercentWithItsColours) {
    const NeonButtonStyle style{Palette::magentaColor, false, 56};
    Canvas on = topDownCanvas(300, 100), off = topDownCanvas(300, 100);
    // The pair is how far the button is pressed, from 0 to 1, and whether it is enabled.
    style.paint(on, {20, 22, 260, 56}, {0, true}, "PLAY");
    style.paint(off, {20, 22, 260, 56}, {0, false}, "PLAY");
    const Bitmap a = on.makeBitmap(), b = off.makeBitmap();
    // straightPixel gives colours with the alpha divided out. That lets the test expect alpha at
    // 0.45 of the enabled button's while red and blue stay the same; premultiplied values would
    // fade together with the alpha.
    for (auto [x, y] : {std::pair{30, 50}, std::pair{150, 24}, std::pair{60, 60}}) {
        const auto pa = a.straightPixel(x, y), pb = b.straightPixel(x, y);
        EXPECT_NEAR(pb.a, pa.a * 0.45, 2.0) << x << "," << y;
        EXPECT_NEAR(pb.r, pa.r, 3) << x << "," << y;
        EXPECT_NEAR(pb.b, pa.b, 3) << x << "," << y;
    }
}

TEST(NeonButton, FilledShowsADarkLabelOutlineAColouredOne) {
    // One channel stands for the whole colour here: a filled button writes in the background
    // colour, an outlined one in its accent.
    EXPECT_EQ(NeonButtonStyle({Palette::cyanColor, true, 56}).foreground().b, Palette::background.b);
    EXPECT_EQ(NeonButtonStyle({Palette::cyanColor, false, 56}).foreground().g, Palette::cyan.g);
    const NeonButtonStyle style{Palette::cyanColor, true, 60};
    EXPECT_DOUBLE_EQ(style.labelStyle().font.size, 0.36 * 60);
    EXPECT_DOUBLE_EQ(style.cornerRadius(), 18);
    // Pressed: scaled to 0.96 about the centre, so the left edge moves in.
    Canvas rest = topDownCanvas(300, 100), pressed = topDownCanvas(300, 100);
    // An empty title keeps ink out of the sampled spot. The button spans x 20 to 280 about 150;
    // pressed, its left edge moves to 150 - 130 × 0.96 = 25.2. Column 22 is thus inside at rest
    // and outside when pressed, where at most a weaker glow remains.
    style.paint(rest, {20, 20, 260, 60}, {0, true}, "");
    style.paint(pressed, {20, 20, 260, 60}, {1, true}, "");
    EXPECT_GT(rest.makeBitmap().straightPixel(22, 50).a, 200);
    EXPECT_LT(pressed.makeBitmap().straightPixel(22, 50).a, 200);
}

TEST(ClassPortrait, WithoutAPictureOnlyGlowAndRingShow) {
    const ClassPortrait portrait{PlayerClass::archer, 100};
    Canvas with = topDownCanvas(120, 120), without = topDownCanvas(120, 120);
    // Leaving out the third argument draws the class picture; std::nullopt asks for none.
    portrait.paint(with, {10, 10, 100, 100});
    portrait.paint(without, {10, 10, 100, 100}, std::nullopt);
    const Bitmap a = with.makeBitmap(), b = without.makeBitmap();
    EXPECT_FALSE(a.samePixels(b));
    // The centre shows the glow alone: the class colour at about 0.4.
    const auto centre = b.straightPixel(60, 60);
    // 0.4 × 255 is 102. Green reads a full 255 despite the faint glow because the alpha is divided
    // out.
    EXPECT_NEAR(centre.a, 0.4 * 255, 6);
    EXPECT_EQ(centre.g, 255);
    // The ring is at the edge in both.
    EXPECT_GT(b.straightPixel(11, 60).a, 200);
    // The frame starts at x = 10, so column 11 at mid-height falls on the ring.
    EXPECT_EQ(classColor(PlayerClass::knight), Palette::cyanColor);
    EXPECT_EQ(classColor(PlayerClass::alchemist), Palette::magentaColor);
}

TEST(StatPill, LongValuesShrinkToSixtyPercentAndTitlesToSeventyBeforeTheyAreCut) {
    const StatPill pill{"A RATHER LONG TITLE", "9,876,543,210", Palette::goldColor};
    // Widths are taken as fractions of the measured text, so the test does not depend on the
    // font's metrics.
    const double valueNatural = layoutText(pill.value, StatPill::valueStyle()).width;
    const double titleNatural = layoutText(pill.title, StatPill::titleStyle()).width;
    // The value may shrink to 0.6 of its size. At 0.7 of the natural width shrinking is enough; at
    // 0.4 it stops at 0.6 and the text is cut. Titles stop earlier, at 0.7.
    const TextBlock shrunk = pill.valueBlock(valueNatural * 0.7);
    EXPECT_FALSE(shrunk.truncated);
    EXPECT_LT(shrunk.scale, 1);
    const TextBlock cut = pill.valueBlock(valueNatural * 0.4);
    EXPECT_TRUE(cut.truncated);
    EXPECT_DOUBLE_EQ(cut.scale, 0.6);
    const TextBlock title = pill.titleBlock(titleNatural * 0.5 + 12);
    EXPECT_TRUE(title.truncated);
    EXPECT_DOUBLE_EQ(title.scale, 0.7);
    // From top to bottom: 8 of padding, the title line, a gap of 2, the value line and 8 of
    // padding.
    EXPECT_DOUBLE_EQ(pill.height(), 8 + lineHeight(StatPill::titleStyle()) + 2 + lineHeight(StatPill::valueStyle()) + 8);
}

TEST(Kit, FixedSizesAndNames) {
    EXPECT_EQ(IconButtonStyle{Palette::cyanColor}.intrinsicSize().width, 44);
    EXPECT_STREQ(ScreenHeader::kBackIdentifier, "backButton");
    EXPECT_STREQ(ScreenHeader::kBackLabel, "Back");
    const ScreenHeader header{"SETTINGS", Palette::cyanColor};
    // The header must be at least as tall as its 44-point back button.
    EXPECT_GE(header.height(), 44);
    EXPECT_EQ(header.backButtonFrame({0, 0, 400, 60}).width, 44);
    const Size big = Wordmark{64}.intrinsicSize(), small = Wordmark{44}.intrinsicSize();
    // The wordmark's width follows its point size, about 1.45 times from 44 to 64; the tolerance
    // leaves room for text measurement.
    EXPECT_NEAR(big.width / small.width, 64.0 / 44.0, 0.05);
    EXPECT_STREQ(Wordmark::kAccessibilityLabel, "Quorvale");
}

// Drawing twice in one process must match, so the sheet may depend neither on the clock nor on
// what an earlier drawing left behind.
TEST(Kit, SheetIsTheSameEveryTime) {
    Canvas a = topDownCanvas(640, 800), b = topDownCanvas(640, 800);
    KitSheet::draw(a, 640, 800);
    KitSheet::draw(b, 640, 800);
    EXPECT_TRUE(a.makeBitmap().samePixels(b.makeBitmap()));
}

// Every symbol leaves ink near its centre and none outside the square of its point size
// (with a little room for round caps), so it sits in a label beside its text.
TEST(Icon, SymbolsStayInsideTheirSquare) {
    // The list is written by hand: a new symbol is not checked until it is added here.
    const Icon icons[] = {Icon::chevronLeft, Icon::chevronRight, Icon::xmark,     Icon::play,        Icon::pause,
                          Icon::bolt,        Icon::infinity,     Icon::trophy,    Icon::clockArrow,  Icon::gear,
                          Icon::hourglass,   Icon::noSign,       Icon::figureRun, Icon::globe,       Icon::personFill,
                          Icon::musicNote,   Icon::speakerWave,  Icon::shakeWaves, Icon::number};
    constexpr int side = 80;
    // reach is 20.4 to each side of the centre, where half the point size is 17, leaving 3.4 for
    // caps. The 80-pixel canvas extends 40 each way, so stray ink still lands where it can be
    // counted.
    constexpr double size = 34, centre = side / 2.0, reach = 0.6 * size;
    for (Icon icon : icons) {
        Canvas c = topDownCanvas(side, side);
        drawIcon(c, icon, {centre, centre}, size, Color::white());
        const Bitmap b = c.makeBitmap();
        int inside = 0, outside = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Pixels below a quarter of full alpha are ignored, so the soft fringe of
                // antialiasing does not count as ink.
                if ((b.pixel(x, y) >> 24) < 64) continue;
                // Measures from the pixel's middle: column 20 is 19.5 from the centre and inside,
                // column 19 is 20.5 away and outside.
                const bool near = std::abs(x + 0.5 - centre) <= reach && std::abs(y + 0.5 - centre) <= reach;
                ++(near ? inside : outside);
            }
        }
        // The lower bound catches a symbol that draws nothing or almost nothing, which the check
        // for stray ink alone would pass.
        EXPECT_GT(inside, 40) << int(icon);
        EXPECT_EQ(outside, 0) << int(icon);
    }
}

}  // namespace
}  // namespace qv::kit
