/*
 * Checks that a label in a monospaced face, put together from pictures of single characters, looks
 * like the same text drawn whole, and that pictures kept from earlier labels do not change a later
 * result. Both tests draw random timer texts and compare bitmaps pixel by pixel. The generators
 * have fixed seeds, so a failure comes back when the same build runs again.
 */
#include "platform/scene/internal/LabelPictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "SceneFixtures.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/Scene.h"

namespace qv {
namespace {

using test::labelText;

std::string timerText(std::mt19937& random) {
    std::uniform_int_distribution<int> minutes(0, 99), seconds(0, 59), hundredths(0, 99);
    // Each number has at most two digits by its range, so the text is eight characters and its end
    // mark fits.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", minutes(random), seconds(random), hundredths(random));
    return text;
}

// pixels counts those that differ in at least one channel; most is the widest gap found in a
// single channel.
struct Difference {
    int pixels = 0;
    int most = 0;
    int inked = 0;  // pixels with coverage in either
};

// The loops go by the size of a, so b must be at least as wide and high. Each bitmap is read with
// its own stride, since their rows may be padded differently.
Difference compare(const Bitmap& a, const Bitmap& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width() * 4; x += 4) {
            const std::uint8_t* p = a.data() + static_cast<std::size_t>(y) * a.stride() + x;
            const std::uint8_t* q = b.data() + static_cast<std::size_t>(y) * b.stride() + x;
            int most = 0;
            for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(int(p[k]) - int(q[k])));
            d.pixels += most > 0;
            d.inked += p[3] > 0 || q[3] > 0;
            d.most = std::max(d.most, most);
        }
    }
    return d;
}

// A comma is ASCII and passes; the middle dot is not, so it rules out even Menlo. Avenir Next
// fails by its face, whose characters differ in width.
TEST(LabelPictures, OnlyPrintableAsciiInAMonospacedFaceIsPutTogether) {
    EXPECT_TRUE(labelText("00:00.00", "Menlo-Bold", 22).monospaced);
    EXPECT_TRUE(labelText("1,234", "Menlo-Bold", 20).monospaced);
    EXPECT_FALSE(labelText("00:00.00", "AvenirNext-Heavy", 22).monospaced);
    EXPECT_FALSE(labelText("00\u00b700", "Menlo-Bold", 22).monospaced);
}

// A label put together from its characters' pictures looks as the text drawn whole does:
// every glyph in its place, some edge pixels a few levels apart (a character filled on its
// own is antialiased along its own edges only). A glyph a pixel off differs in most of them.
TEST(LabelPictures, APutTogetherLabelLooksAsTheTextDrawnWhole) {
    std::mt19937 random(17);
    for (double scale : {1.0, 1.5, 2.0}) {
        for (double size : {22.0, 31.3}) {
            for (int i = 0; i < 4; ++i) {
                const LabelText label = labelText(timerText(random), "Menlo-Bold", size);
                ASSERT_TRUE(label.monospaced);
                LabelText whole = label;
                // Clearing the flag makes the same object draw the text whole, with font, size and
                // scale unchanged.
                whole.monospaced = false;
                LabelPictures pictures;
                const std::optional<Bitmap> together = pictures.draw(label, scale);
                const std::optional<Bitmap> drawn = pictures.draw(whole, scale);
                ASSERT_TRUE(together && drawn);
                ASSERT_EQ(together->width(), drawn->width());
                ASSERT_EQ(together->height(), drawn->height());
                const Difference d = compare(*together, *drawn);
                SCOPED_TRACE(label.text + " at " + std::to_string(size) + " x " + std::to_string(scale));
                EXPECT_LE(d.most, 24);
                // The share is taken of the inked pixels, not of all: the empty background agrees
                // anyway and would hide a glyph that is out of place.
                EXPECT_LT(d.pixels, d.inked / 5);
            }
        }
    }
}

// Whatever was drawn before, a text gives the pixels a fresh cache draws for it.
TEST(LabelPictures, ATextGivesTheSamePixelsHoweverItWasReached) {
    std::mt19937 random(3);
    // This one lives through all 60 texts, while the one in the loop starts empty each time. A
    // kept picture used for the wrong font, size or scale would show as differing pixels.
    LabelPictures kept;
    const std::string fonts[] = {"Menlo-Bold", "AvenirNext-Heavy"};
    for (int i = 0; i < 60; ++i) {
        std::string text = timerText(random);
        // Cut to at least one character, so an empty text is not tried.
        text.resize(std::uniform_int_distribution<std::size_t>(1, text.size())(random));
        const std::string& font = fonts[random() % 2];
        // Sizes run from 5 to 20 in steps of a half.
        const double size = std::uniform_int_distribution<int>(10, 40)(random) / 2.0;
        const double scale = (random() % 2) ? 1.0 : 2.0;
        const LabelText label = labelText(text, font, size);
        const std::optional<Bitmap> warm = kept.draw(label, scale);
        const std::optional<Bitmap> fresh = LabelPictures().draw(label, scale);
        ASSERT_TRUE(warm && fresh);
        SCOPED_TRACE(text + " in " + font);
        EXPECT_EQ(compare(*warm, *fresh).pixels, 0);
        // The kept cells may exceed kCellBytes by up to 64 KiB, so they need not be cut to the
        // limit exactly.
        EXPECT_LE(kept.cellBytes(), LabelPictures::kCellBytes + 64 * 1024);
    }
    // Had nothing been kept, warm and fresh would agree without proving anything.
    EXPECT_GT(kept.cellCount(), 0u);
}

}  // namespace
}  // namespace qv
