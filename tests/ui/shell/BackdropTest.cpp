#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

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

TEST(Backdrop, AFrameThatOnlyMovesItsPartsUploadsNoLargePicture) {
    Backdrop b;
    std::set<std::uint64_t> seen;
    for (const view::Layer& l : b.host.layers()) seen.insert(l.version);
    // The still parts, one line for all the grid's lines, and motes of a size and colour.
    EXPECT_LE(b.sprites.texturesMade(), 24u);
    const std::uint64_t paints = b.host.redrawCount();
    for (int i = 0; i < 60; ++i) {
        b.clock.advance(1.0 / kit::NeonBackground::kMaxFramesPerSecond);
        b.frame();
        for (const view::Layer& l : b.host.layers()) {
            if (seen.insert(l.version).second) {
                // A mote coming in at an edge at most.
                EXPECT_LE(l.bitmap.width() * l.bitmap.height(), 16 * 16) << l.name << " on frame " << i;
            }
        }
    }
    EXPECT_LE(b.host.redrawCount() - paints, 60u) << "hardly anything painted again";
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
    // The grid's lines and the motes stand on whole points: they may be half a pixel off
    // and their crossings a little brighter, nothing more (less than a level in 255 on average).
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
