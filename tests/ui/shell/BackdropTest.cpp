#include <gtest/gtest.h>

#include <cstdlib>

#include "../../app/AppModelFixture.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/UiHost.h"
#include "ui/kit/NeonBackground.h"
#include "ui/shell/ScreenContent.h"

namespace qv::ui {
namespace {

// The menus' moving backdrop in a window, shown through sprites as the window shows it.
struct Backdrop : AppModelFixture {
    view::UiHost host{{.windowPoints = {1280, 800}, .clock = clock.clock()}};
    view::LayerSprites sprites;

    Backdrop() {
        make();
        host.setBackground([this] { return screenBackdrop(*model, false); });
        frame();
    }
    void frame() {
        host.update();
        sprites.show(host.layers(), host.windowPoints());
    }
};

// Coming back (after a run), the backdrop uploads a few pictures, not one for every part.
TEST(Backdrop, ItsPartsSharePictures) {
    Backdrop b;
    EXPECT_GT(b.host.layers().size(), 40u);
    // The still part, one line for all the grid's lines, and motes of a size and colour.
    EXPECT_LE(b.sprites.texturesMade(), 24u);
}

TEST(Backdrop, ItsPicturesShowTheFrameAsDrawnWhole) {
    Backdrop b;
    for (int i = 0; i < 7; ++i) {
        b.clock.advance(1.0 / kit::NeonBackground::kMaxFramesPerSecond);
        b.frame();
    }
    const Bitmap composed = b.host.composite();
    auto canvas = Canvas::create(1280, 800);
    ASSERT_TRUE(canvas.has_value());
    view::painting::beginWindowSpace(*canvas, 1);
    kit::NeonBackground{screenAccentColor(*b.model), false}.drawFrame(*canvas, 1280, 800, b.clock.now());
    const Bitmap whole = std::move(*canvas).takeBitmap();
    ASSERT_EQ(composed.width(), whole.width());
    ASSERT_EQ(composed.height(), whole.height());
    // The motes are sized in half points and the renderer resamples what it places: a
    // pixel's difference here and there, nothing more (less than a level in 255 on average).
    long long difference = 0;
    int far = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const std::uint32_t p = composed.pixel(x, y), q = whole.pixel(x, y);
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            }
            difference += worst;
            if (worst > 40) ++far;
        }
    }
    EXPECT_LT(double(difference) / (1280.0 * 800.0), 1.0);
    EXPECT_LT(far, 1000);
}

}  // namespace
}  // namespace qv::ui
