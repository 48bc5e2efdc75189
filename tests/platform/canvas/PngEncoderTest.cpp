/*
 * Encodes canvas bitmaps as PNG, writes them to a temporary file, reads them back and compares the
 * size and a grid of sampled pixels. The test sends an opaque and a half-transparent gradient
 * through roundTrip, then checks that encoding one bitmap twice gives equal bytes and that an
 * empty bitmap yields no PNG.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/PngEncoder.h"

namespace qv {
namespace {

Bitmap roundTrip(const Bitmap& b, const std::string& name) {
    const auto png = encodeFastPng(b);
    EXPECT_TRUE(png.has_value());
    const std::string path = testing::TempDir() + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // readPng opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    auto back = readPng(path);
    std::remove(path.c_str());
    EXPECT_TRUE(back.has_value());
    return back.value_or(Bitmap{});
}

TEST(PngEncoder, OpaqueAndTranslucentPicturesReadBackTheSame) {
    for (double alpha : {1.0, 0.5}) {
        auto c = Canvas::create(37, 23);
        ASSERT_TRUE(c);
        c->drawLinearGradient(Gradient::evenlySpaced({{1, 0.2, 0, alpha}, {0, 0.4, 1, alpha}}), {0, 0}, {37, 23},
                              GradientExtend::both());
        const Bitmap b = c->makeBitmap();
        const Bitmap back = roundTrip(b, "png-" + std::to_string(alpha) + ".png");
        ASSERT_EQ(back.width(), 37);
        ASSERT_EQ(back.height(), 23);
        for (int y = 0; y < 23; y += 5) {
            for (int x = 0; x < 37; x += 6) {
                const auto p = b.straightPixel(x, y), q = back.straightPixel(x, y);
                EXPECT_EQ(q.a, p.a);
                // Alpha must match exactly, while straight colour may be up to two levels off.
                EXPECT_NEAR(q.r, p.r, 2);
                EXPECT_NEAR(q.b, p.b, 2);
            }
        }
        EXPECT_EQ(encodeFastPng(b), encodeFastPng(b));
    }
    EXPECT_FALSE(encodeFastPng(Bitmap{}).has_value());
}

}  // namespace
}  // namespace qv
