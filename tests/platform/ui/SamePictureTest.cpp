// A picture is taken to be one painted before only when it is the same picture: the checks
// of what goes into a picture's digest, and of a picture that could not be made.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/ui/InterfaceScene.h"
#include "platform/ui/UiHost.h"
#include "PictureCompare.h"

namespace qv::view {
namespace {

using testing::pixelsDiffering;
using testing::solidBitmap;

// Every layer a picture of its rectangle at the window's scale.
void expectPaintedAtScale(const UiHost& host, double scale) {
    for (const Layer& l : host.layers()) {
        EXPECT_EQ(l.bitmap.width(), std::lround(l.rect.width * scale)) << l.name;
        EXPECT_EQ(l.bitmap.height(), std::lround(l.rect.height * scale)) << l.name;
    }
}

// A picture shown, then its view gone and its pixels freed, then a new one: the new one is
// made where the old one lay as often as not, and must show as itself.
TEST(SamePicture, AnImageMadeWhereAFreedOneLayIsShownAsItself) {
    UiHost host({.windowPoints = {100, 100}});
    std::optional<Bitmap> shown;
    host.setScreen("s", [&] { return (shown ? image(*shown) : colorFill(Color::black())).frame(64, 64); }, false);
    for (std::uint32_t i = 0; i < 20; ++i) {
        const std::uint32_t colour = 0xff000000u | (i * 12) << 16 | (255 - i * 12) << 8 | 0x40;
        shown = solidBitmap(64, 64, colour);
        host.invalidate();
        host.update();
        EXPECT_EQ(host.composite().pixel(50, 50), colour) << "picture " << i;
        shown.reset();
        host.invalidate();
        host.update();  // the image's view goes, and its pixels with it
    }
}

// The window's drawing below and above an isolated picture, and the same inside an isolated
// picture: every one of them is painted again when the scale changes.
TEST(SamePicture, EveryPictureIsPaintedAgainAtANewScale) {
    UiHost host({.windowPoints = {240, 160}});
    host.setBackground([] { return colorFill(Color{0.05, 0, 0.1, 1}); });
    host.setScreen("s", [] {
        return vstack({zstack({text("BELOW BELOW"), text("OWN").ownLayer(), text("ABOVE")}),
                       zstack({text("INSIDE INSIDE"), text("INNER").ownLayer(), text("OVER")}).ownLayer()});
    }, false);
    host.update();
    for (const double scale : {2.0, 1.5, 1.0}) {
        host.resize({240, 160}, scale);
        host.update();
        expectPaintedAtScale(host, scale);
        EXPECT_EQ(pixelsDiffering(host.composite(), host.drawnWhole()), 0) << "at " << scale;
    }
}

// Two painters of the same values drawing different things are two pictures, and a painter
// is painted again whenever a value it draws from changes.
TEST(SamePicture, APaintersKeyIsWhatItDrawsFrom) {
    UiHost host({.windowPoints = {100, 40}});
    Color ink{0, 0, 1, 1};
    host.setScreen("s", [&] {
        const auto square = [](Canvas& c, Rect r, Color fill, double inset) {
            c.setFillColor(fill);
            c.fillRect(r.insetBy(inset, inset));
        };
        const auto frame = [](Canvas& c, Rect r, Color fill, double inset) {
            c.setFillColor(fill);
            c.fillRect(r);
            c.setFillColor(Color::black());
            c.fillRect(r.insetBy(inset, inset));
        };
        return hstack({paintOf({.inside = true}, square, ink, 2.0).frame(20, 20).ownLayer(),
                       paintOf({.inside = true}, frame, ink, 2.0).frame(20, 20).ownLayer()},
                      20);
    }, false);
    host.update();
    const Rect left = host.layers().at(0).rect, right = host.layers().at(1).rect;
    Bitmap picture = host.composite();
    EXPECT_EQ(picture.pixel(int(left.midX()), int(left.midY())), 0xff0000ffu);
    EXPECT_EQ(picture.pixel(int(right.midX()), int(right.midY())), 0xff000000u);
    ink = {1, 0, 0, 1};
    host.invalidate();
    host.update();
    picture = host.composite();
    EXPECT_EQ(picture.pixel(int(left.midX()), int(left.midY())), 0xffff0000u);
    EXPECT_EQ(picture.pixel(int(right.x + 1), int(right.midY())), 0xffff0000u);
}

// A painter that captures what it draws from could draw from something its key leaves out: it
// is not accepted.
template <class Draw>
concept KeyedPainter = requires(Draw draw) { paintOf(draw, 1.0); };
static_assert(KeyedPainter<decltype([](Canvas&, Rect, double) {})>);
static_assert(!KeyedPainter<decltype([shade = 0.5](Canvas&, Rect, double) { (void)shade; })>);

// A picture too large to be made (or without memory for it) is left out, and the composition
// is not taken as done: the next frame tries again.
TEST(SamePicture, APictureThatCouldNotBeMadeIsTriedAgain) {
    ManualClock clock;
    UiHost host({.windowPoints = {Canvas::kMaxSide + 100.0, 20}, .clock = clock.clock()});
    host.setScreen("s", [] { return zstack({colorFill(Color::black()), text("WIDE")}); }, false);
    host.update();
    EXPECT_TRUE(host.layers().empty());
    EXPECT_EQ(host.nextFrameTime(), clock.now());
    host.resize({300, 20}, 1);
    clock.advance(1.0 / 60);
    host.update();
    EXPECT_EQ(host.layers().size(), 1u);
    EXPECT_EQ(host.nextFrameTime(), kInfinity);
}

// The window moved to a display of another density: the same size in points, more pixels.
TEST(SamePicture, TheInterfaceFollowsTheWindowsPixelScale) {
    UiHost host({.windowPoints = {200, 100}, .scale = 1});
    host.setScreen("s", [] { return text("SHARP"); }, false);
    double pixelsPerPoint = 1;
    InterfaceScene scene(host, [&] { return pixelsPerPoint; });
    scene.presentIn({200, 100});
    scene.runFrame(0);
    expectPaintedAtScale(host, 1);
    pixelsPerPoint = 2;
    scene.runFrame(1.0 / 60);
    EXPECT_EQ(host.scale(), 2);
    expectPaintedAtScale(host, 2);
    pixelsPerPoint = 1;
    scene.setSize({300, 100});  // resized on the way back
    scene.runFrame(2.0 / 60);
    EXPECT_EQ(host.scale(), 1);
    EXPECT_EQ(host.windowPoints().width, 300);
    expectPaintedAtScale(host, 1);
}

}  // namespace
}  // namespace qv::view
