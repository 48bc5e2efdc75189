/*
 * Measures text elements through a Harness under different proposed sizes and compares the results
 * with one another. The expected sizes are mostly ratios of a natural size or of one line's
 * height, so they do not depend on exact font metrics. Shrinking, line limits, inherited fonts and
 * fixed height are covered.
 */
#include <gtest/gtest.h>

#include "LayoutHarness.h"

namespace qv::view {
namespace {

using testing::Harness;

const std::string kTagline = "Nine rooms. Three foes. One Warden. Same dungeon for everyone on Earth today.";

TextSpec pillValue(double minimumScale) {
    return {.style = {.font = {FontFace::heavy, 17}}, .lineLimit = 1, .minimumScale = minimumScale};
}

TEST(TextElement, OneLineShrinksToItsMinimumScaleThenIsCut) {
    Harness h;
    const Size natural = h.measure(text("12,480,000", pillValue(0.6)), {});
    ASSERT_GT(natural.width, 50);
    // At 0.8 and 0.7 of the natural width the text fits by scaling alone. At 0.3 it would need a
    // scale below the minimum of 0.6, so it stops there and the rest is cut.
    const struct {
        double widthFraction;
        bool shrinks;
        bool atMinimum;
    } cases[] = {{1.2, false, false}, {0.8, true, false}, {0.7, true, false}, {0.3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthFraction);
        const double width = natural.width * c.widthFraction;
        const Size s = h.measure(text("12,480,000", pillValue(0.6)), {width, std::nullopt});
        EXPECT_LE(s.width, width + 1e-6);
        if (!c.shrinks) EXPECT_EQ(s, natural);
        if (c.shrinks) EXPECT_LT(s.height, natural.height);
        // With a natural height of 20 this accepts 11.6 to 12.4, and the other cases must stay
        // above 12.4.
        if (c.atMinimum) EXPECT_NEAR(s.height, natural.height * 0.6, natural.height * 0.02);
        else EXPECT_GT(s.height, natural.height * 0.6 + natural.height * 0.02);
    }
}

TEST(TextElement, LineLimitsCutWithAnEllipsisAndWrappingTakesWhatItNeeds) {
    Harness h;
    const TextSpec oneLine{.style = {.font = {FontFace::medium, 13}}, .lineLimit = 1};
    const double line = h.measure(text("Sword", oneLine), {}).height;
    const struct {
        int lineLimit;
        // A lineLimit of 0 means no limit; its 5 is the fewest lines expected, not an exact count.
        int lines;
    } cases[] = {{1, 1}, {2, 2}, {0, 5}};
    for (const auto& c : cases) {
        const TextSpec spec{.style = {.font = {FontFace::medium, 13}}, .lineLimit = c.lineLimit};
        const Size s = h.measure(text(kTagline, spec), {120, std::nullopt});
        EXPECT_LE(s.width, 120);
        if (c.lineLimit > 0) EXPECT_NEAR(s.height, line * c.lines, 0.5) << c.lineLimit;
        else EXPECT_GE(s.height, line * c.lines - 0.5);
    }
}

TEST(TextElement, TakesTheFontOfItsEnvironment) {
    Harness h;
    const Size small = h.measure(text("PLAY DAILY"), {});
    const Size large = h.measure(text("PLAY DAILY").font({FontFace::heavy, 26}), {});
    const Size spaced = h.measure(text("PLAY DAILY").font({FontFace::heavy, 26}).kerning(1.5), {});
    EXPECT_GT(large.height, small.height * 1.5);
    EXPECT_NEAR(spaced.width - large.width, 1.5 * 10, 0.5);  // after each of the ten characters
}

TEST(TextElement, FixedSizeVerticallyNeverTruncatesTheHeight) {
    Harness h;
    // Only the vertical axis is fixed: the proposed width of 200 still wraps the text, while the
    // proposed height of 20 is exceeded to more than double.
    AnyView tagline = text(kTagline, TextSpec{.style = {.font = {FontFace::medium, 15}}}).fixedSize(false, true);
    const Size s = h.measure(tagline, {200, 20});
    EXPECT_GT(s.height, 40);
    EXPECT_LE(s.width, 200);
}

}  // namespace
}  // namespace qv::view
