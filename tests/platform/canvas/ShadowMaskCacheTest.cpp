#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/ShadowMaskCache.h"

namespace qv {
namespace {

constexpr int kWidth = 760, kHeight = 900;

// A list of glowing rows as the history screen paints them: rounded panels of one size, each
// with a soft glow, one below the other, at `scale` pixels a point. Rows near the bottom and
// top reach past the canvas.
Bitmap paintRows(ShadowMaskCache* cache, double scale = 1, double rowHeight = 60, int rows = 14, double glow = 14) {
    auto canvas = Canvas::create(kWidth, kHeight);
    EXPECT_TRUE(canvas);
    canvas->useShadowMasks(cache);
    canvas->scale(scale, scale);
    for (int i = 0; i < rows; ++i) {
        const Rect row{30, 10 + i * (rowHeight + 8), 300, rowHeight};
        Path panel;
        panel.addRoundedRect(row, 14);
        canvas->save();
        canvas->setShadow({0, 0}, glow * scale, Color{0.6, 0.2, 1, 0.25});
        canvas->fillShadow(panel, 0.82);
        canvas->restore();
        canvas->setStrokeColor(Color{0.6, 0.2, 1, 0.55});
        canvas->setLineWidth(1.5);
        canvas->save();
        canvas->setShadow({0, -2}, 6 * scale, Color{0, 0, 0, 0.5});
        canvas->stroke(panel);
        canvas->restore();
    }
    return std::move(*canvas).takeBitmap();
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() && a.stride() == b.stride() &&
           std::memcmp(a.data(), b.data(), std::size_t(a.stride()) * std::size_t(a.height())) == 0;
}

// The rows' glows and rim shadows are made once each and shared by every row; the picture is
// the one every row making its own gives, byte for byte (rows cut by the canvas's edge make
// their own).
TEST(ShadowMaskCache, EqualRowsShareOneMaskAndDrawTheSamePixels) {
    struct Case {
        double scale, rowHeight;
        int rows;
    };
    for (const Case& c : {Case{1, 60, 14}, Case{2, 30, 12}, Case{1, 44.5, 16}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", rows of " << c.rowHeight);
        ShadowMaskCache cache;
        const Bitmap shared = paintRows(&cache, c.scale, c.rowHeight, c.rows);
        EXPECT_TRUE(samePixels(shared, paintRows(nullptr, c.scale, c.rowHeight, c.rows)));
        const ShadowMaskCache::Stats stats = cache.stats();
        // One glow and one rim shadow, once for each place a row's edge may fall within a pixel.
        const std::size_t phases = c.rowHeight == 44.5 ? 2 : 1;
        EXPECT_EQ(stats.made, 2 * phases);
        EXPECT_GE(stats.reused, std::size_t(2 * (c.rows - 2) - 2 * phases));
        EXPECT_EQ(stats.masks, stats.made);
        EXPECT_GT(stats.bytes, 0u);
    }
}

TEST(ShadowMaskCache, RowsOfAnotherSizeOrBlurMakeTheirOwn) {
    ShadowMaskCache cache;
    paintRows(&cache, 1, 60, 3);
    const std::size_t first = cache.stats().made;
    paintRows(&cache, 1, 60, 3);
    EXPECT_EQ(cache.stats().made, first) << "a second canvas reuses the first one's masks";
    paintRows(&cache, 1, 61, 3);
    EXPECT_EQ(cache.stats().made, 2 * first);
    paintRows(&cache, 1, 60, 3, 10);
    EXPECT_EQ(cache.stats().made, 2 * first + 1) << "only the glow differs";
}

// Bounded by bytes: the least recently used masks go, and one too large is never kept.
TEST(ShadowMaskCache, HoldsNoMoreThanItsBytes) {
    const auto mask = [](int side) {
        const int stride = (side + 3) / 4 * 4;
        return ShadowMaskCache::Mask{side, side, stride, std::vector<std::uint8_t>(std::size_t(stride) * side)};
    };
    ShadowMaskCache cache(40'000);  // four masks of 96 × 96
    for (double key : {1, 2, 3, 4}) cache.keep({key}, mask(96));
    ASSERT_TRUE(cache.find({1}));
    cache.keep({5}, mask(96));  // over the bound: the least recently used, 2, goes
    for (double key : {1, 3, 4, 5}) EXPECT_TRUE(cache.find({key})) << key;
    EXPECT_FALSE(cache.find({2}));
    EXPECT_LE(cache.stats().bytes, 40'000u);
    EXPECT_TRUE(cache.keep({6}, mask(110)));  // handed back, not kept
    EXPECT_FALSE(cache.find({6}));
    EXPECT_EQ(cache.stats().masks, 4u);
}

}  // namespace
}  // namespace qv
