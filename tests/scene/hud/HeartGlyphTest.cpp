#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/scene/LabelNode.h"

namespace qv {
namespace {

// The rows of ink of one character drawn large in the HUD's heavy face: for each row with
// ink, its leftmost and rightmost inked column.
std::vector<std::pair<int, int>> inkRows(const char* text) {
    auto canvas = Canvas::create(160, 160);
    EXPECT_TRUE(canvas);
    canvas->drawText(text, {20, 40}, Font{Font::faceNamed("AvenirNext-Heavy"), 96}, Color::white());
    const Bitmap b = canvas->makeBitmap();
    std::vector<std::pair<int, int>> rows;
    for (int y = 0; y < b.height(); ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < b.width(); ++x) {
            if ((b.pixel(x, y) >> 24) > 128) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) rows.emplace_back(first, last);
    }
    return rows;
}

TEST(HeartGlyph, DrawsAHeartNotAMissingGlyphBox) {
    const auto heart = inkRows("\u2665");
    ASSERT_GT(heart.size(), 20u) << "the heart drew no ink";
    int widest = 0;
    for (auto [a, b] : heart) widest = std::max(widest, b - a + 1);
    // A heart narrows to a point at the bottom and is solid in the middle; a missing-glyph
    // box is as wide at its bottom edge as anywhere and hollow (or full of hex digits).
    const auto [bottomFirst, bottomLast] = heart.back();
    EXPECT_LT(bottomLast - bottomFirst + 1, widest / 3);
    const auto [midFirst, midLast] = heart[heart.size() / 2];
    EXPECT_GT(midLast - midFirst + 1, widest / 2);

    // A character no face has does draw the box shape: the test would see it.
    const auto box = inkRows("\U0010FFFD");
    if (!box.empty()) {
        int boxWidest = 0;
        for (auto [a, b] : box) boxWidest = std::max(boxWidest, b - a + 1);
        EXPECT_GE(box.back().second - box.back().first + 1, boxWidest / 2);
    }
}

TEST(HeartGlyph, HasWidthInALabel) {
    LabelNode label("\u2665", "AvenirNext-Heavy", 20, Color::white());
    EXPECT_GT(label.width(), 8);
}

}  // namespace
}  // namespace qv
