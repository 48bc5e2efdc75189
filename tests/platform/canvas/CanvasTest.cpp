/*
 * Checks drawing by its pixels: a Canvas is made, given state, drawn on and copied into a Bitmap,
 * whose pixels are compared with values worked out from the geometry. Drawing uses y-up
 * coordinates while Bitmap::pixel counts rows from the top, so alphaAt flips y and direct pixel
 * calls do the flip by hand. A pixel is 32 bits of premultiplied ARGB with alpha in the top byte.
 * Clip, transform and shadow are canvas state that restore takes back, which several tests prove
 * by drawing once more afterwards. The later tests turn to font files, PNG files and malformed
 * bitmaps, then run blurAlpha directly on byte arrays.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>
#include <string>

#include "platform/canvas/AlphaBlur.h"
#include "platform/canvas/Canvas.h"

namespace qv {
namespace {

// Alpha (0 ... 255) at a point given in y-up pixel coordinates.
int alphaAt(const Bitmap& b, int x, int yUp) { return int(b.pixel(x, b.height() - 1 - yUp) >> 24); }

// Uses EXPECT because gtest's ASSERT macros need a function returning void. The optional is
// dereferenced either way, so callers must pass a size that Canvas::create accepts.
Canvas makeCanvas(int w, int h) {
    auto c = Canvas::create(w, h);
    EXPECT_TRUE(c.has_value());
    return std::move(*c);
}

TEST(Canvas, OriginIsBottomLeftAndYGrowsUp) {
    Canvas c = makeCanvas(40, 20);
    c.setFillColor({1, 0, 0, 1});
    c.fillRect({0, 0, 10, 5});
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(b.width(), 40);
    EXPECT_EQ(b.height(), 20);
    // Bottom rows of the picture are the last rows of the bitmap.
    EXPECT_EQ(b.pixel(2, 19), 0xffff0000u);
    // Bitmap row 0 is the top of the picture, y = 19 in drawing coordinates, far above the
    // rectangle's upper edge at 5.
    EXPECT_EQ(b.pixel(2, 0), 0u);
    EXPECT_EQ(alphaAt(b, 9, 4), 255);
    EXPECT_EQ(alphaAt(b, 11, 4), 0);
    EXPECT_EQ(alphaAt(b, 5, 6), 0);
}

TEST(Canvas, ScaleWorksInPointsAndIsReadable) {
    Canvas c = makeCanvas(64, 64);
    c.scale(2, 2);
    EXPECT_EQ(c.horizontalScale(), 2);
    c.save();
    c.scale(1, 0.625);
    EXPECT_EQ(c.horizontalScale(), 2);
    // The second scale multiplies the first: 2 * 0.625 = 1.25 vertically, while x stays at 2 * 1.
    // These values are exact in binary, so plain equality holds.
    EXPECT_EQ(c.currentTransform().d, 1.25);
    c.restore();
    c.setFillColor(Color::white());
    c.fillRect({10, 20, 5, 5});  // pixels 20..30 x 40..50
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 25, 45), 255);
    // Pixel 19 is the last one left of the rectangle and, in the next check, row 39 the last one
    // below it, so a scale off by one pixel shows.
    EXPECT_EQ(alphaAt(b, 19, 45), 0);
    EXPECT_EQ(alphaAt(b, 25, 39), 0);
}

// Going from 0 to pi counter-clockwise passes the top of the circle, clockwise the bottom, and
// close() adds the diameter, so each direction fills one half. The probes lie 30 above and 30
// below the centre, inside the radius of 40.
TEST(Canvas, ArcsTurnCounterClockwiseThroughIncreasingAngles) {
    struct Case {
        bool clockwise;
        bool upperHalf;
    };
    for (Case k : {Case{false, true}, Case{true, false}}) {
        Canvas c = makeCanvas(100, 100);
        Path p;
        // From angle 0 to pi about the centre, closed through the centre line.
        p.addArc({50, 50}, 40, 0, M_PI, k.clockwise);
        p.close();
        c.setFillColor(Color::white());
        c.fill(p);
        Bitmap b = c.makeBitmap();
        EXPECT_EQ(alphaAt(b, 50, 80) == 255, k.upperHalf) << k.clockwise;
        EXPECT_EQ(alphaAt(b, 50, 20) == 255, !k.upperHalf) << k.clockwise;
    }
}

// Starting at the centre makes the arc a pie slice. From -1 to 1 radian the counter-clockwise
// sweep is 2 radians through angle 0; taking the other way round, about 4.28 radians, would fill
// the left side instead. Both probes are about 35 from the centre, within the radius.
TEST(Canvas, ArcThroughZeroSweepsTheShortWay) {
    Canvas c = makeCanvas(100, 100);
    Path p;
    p.moveTo({50, 50});
    p.addArc({50, 50}, 40, -1.0, 1.0, false);
    p.close();
    c.setFillColor(Color::white());
    c.fill(p);
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 85, 50), 255);  // angle 0
    EXPECT_EQ(alphaAt(b, 15, 50), 0);    // angle pi
}

TEST(Canvas, LinearGradientExtendsOnlyWhereAsked) {
    struct Case {
        GradientExtend extend;
        bool before, after;
    };
    // The two flags of GradientExtend are the start side and the end side. The axis runs from x =
    // 30 to x = 70, so x = 10 and x = 90 have colour only if their side is extended.
    const Case cases[] = {
        {GradientExtend::none(), false, false},
        {GradientExtend::both(), true, true},
        {GradientExtend::pastEnd(), false, true},
        {{true, false}, true, false},
    };
    for (const Case& k : cases) {
        Canvas c = makeCanvas(100, 10);
        c.drawLinearGradient(Gradient::evenlySpaced({Color::white(1), Color::white(0.5)}), {30, 5}, {70, 5}, k.extend);
        Bitmap b = c.makeBitmap();
        EXPECT_EQ(alphaAt(b, 10, 5) > 0, k.before);
        EXPECT_EQ(alphaAt(b, 90, 5) > 0, k.after);
        // Alpha falls from 1 to 0.5 over 40 pixels. The centre of pixel 31 is 1.5 pixels in, which
        // gives 1 - 0.5 * 1.5 / 40 = 0.981, or about 250; at pixel 50, half way along, it is about
        // 190.
        EXPECT_NEAR(alphaAt(b, 31, 5), 253, 4);
        EXPECT_NEAR(alphaAt(b, 50, 5), 191, 4);
        if (k.after) {
            EXPECT_NEAR(alphaAt(b, 90, 5), 128, 2);
        }
    }
}

// The gradient lives in the ring between radius 20 and 40. Extending past the end paints
// everything outside 40 in the last colour, alpha 0.5 or 128, but the disc inside 20 belongs to
// the start side and must stay empty.
TEST(Canvas, RadialGradientPastEndKeepsItsCentreClear) {
    Canvas c = makeCanvas(100, 100);
    c.drawRadialGradient(Gradient::evenlySpaced({Color::white(1), Color::white(0.5)}), {50, 50}, 20, {50, 50}, 40,
                         GradientExtend::pastEnd());
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 50, 50), 0);
    EXPECT_NEAR(alphaAt(b, 50, 50 + 21), 250, 6);
    EXPECT_NEAR(alphaAt(b, 95, 50), 128, 2);
    EXPECT_NEAR(alphaAt(b, 1, 1), 128, 2);
}

TEST(Canvas, ConcentricGradientsMatchTheGeneralRasteriser) {
    // Gradients about one centre take a faster path that leaves out the clear parts; it must
    // paint what Cairo's two-circle rasteriser paints (a centre moved by a hair takes that
    // path), also turned and scaled, over opaque colour and into transparency.
    struct Case {
        Gradient gradient;
        double r0, r1;
        GradientExtend extend;
        bool opaqueUnder;
    };
    const Color clear = Color::black(0);
    const std::vector<Case> cases = {
        {Gradient::evenlySpaced({clear, clear, Color{1, 0.9, 0.8, 0.9}}), 0, 60, GradientExtend::pastEnd(), true},
        {Gradient::evenlySpaced({Color{1, 0, 1, 0.1}, Color{1, 0, 1, 0.03}, clear}), 0, 45, GradientExtend::pastEnd(),
         true},
        {Gradient::evenlySpaced({Color::white(1), clear}), 10, 40, GradientExtend::both(), false},
        {Gradient::evenlySpaced({clear, Color{0, 1, 0, 1}}), 5, 35, GradientExtend::none(), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        Bitmap pictures[2];
        // Picture 0 uses one centre for both circles, picture 1 moves the outer centre by 1e-7:
        // too little to change a pixel visibly, but enough that the centres differ.
        for (int general = 0; general < 2; ++general) {
            Canvas c = makeCanvas(160, 120);
            if (k.opaqueUnder) {
                c.setFillColor({0.2, 0.3, 0.4, 1});
                c.fillRect({0, 0, 160, 120});
            }
            c.translate(80, 60);
            c.rotate(0.3);
            // Unequal scales turn the circles into ellipses, so a shortcut that assumed round
            // circles on the device would show up in the comparison.
            c.scale(1.5, 1.2);
            const Point centre{3, -2};
            const Point outer{centre.x + (general ? 1e-7 : 0), centre.y};
            c.drawRadialGradient(k.gradient, centre, k.r0, outer, k.r1, k.extend);
            pictures[general] = c.makeBitmap();
        }
        int worst = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x) {
                const std::uint32_t a = pictures[0].pixel(x, y), b = pictures[1].pixel(x, y);
                // Shifts 0, 8, 16 and 24 pick out the four channels in turn. Comparing whole
                // pixels would be too strict, as the two ways may round differently; two levels of
                // 255 are allowed.
                for (int shift = 0; shift < 32; shift += 8) {
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
                }
            }
        }
        EXPECT_LE(worst, 2) << "case " << i;
    }
}

TEST(Canvas, ClipLimitsEverythingUntilRestore) {
    Canvas c = makeCanvas(50, 50);
    c.save();
    c.clipToRect({0, 0, 25, 50});
    c.setFillColor(Color::white());
    c.fillRect({0, 0, 50, 50});
    c.restore();
    // This rectangle lies wholly right of the clip edge at 25, so it can appear only if restore
    // has lifted the clip.
    c.setFillColor({0, 0, 1, 1});
    c.fillRect({40, 0, 10, 10});
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 10, 25), 255);
    EXPECT_EQ(alphaAt(b, 30, 25), 0);
    EXPECT_EQ(b.pixel(45, 45), 0xff0000ffu);
}

// All three figures go into one path, so where they overlap the fill rule decides, not repeated
// painting. Both probes lie inside all three: the rectangle spans 10 to 35 by 10 to 20, the
// rounded one 5 to 25 both ways.
TEST(Canvas, NonZeroWindingFillsOverlappingFigures) {
    Canvas c = makeCanvas(40, 40);
    Path p;
    p.addEllipse({0, 0, 30, 30});
    p.addRect({10, 10, 25, 10});
    p.addRoundedRect({5, 5, 20, 20}, 4);
    c.setFillColor(Color::white());
    c.fill(p);
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 15, 15), 255);
    EXPECT_EQ(alphaAt(b, 20, 12), 255);
}

TEST(Canvas, GlowSpreadsAsAGaussianOfHalfTheBlur) {
    // A 20 px square with blur 10: sigma 5 px; at the edge the shadow is about half strength,
    // one sigma out about 16 %, three sigmas out almost nothing.
    Canvas c = makeCanvas(100, 100);
    c.setShadow({0, 0}, 10, {1, 0, 0, 1});
    c.setFillColor(Color::white());
    Path p;
    p.addRect({40, 40, 20, 20});
    c.fill(p);
    Bitmap b = c.makeBitmap();
    // The shape is painted over its own shadow, so the middle is pure white with no red showing.
    EXPECT_EQ(b.pixel(50, 50), 0xffffffffu);
    EXPECT_NEAR(alphaAt(b, 60, 50), 117, 10);  // half a pixel outside the edge
    // The centre of pixel 65 is 5.5 pixels past the edge, or 1.1 sigma, where a Gaussian edge is
    // down to about 13.6 %: 0.136 * 255 is about 35.
    EXPECT_NEAR(alphaAt(b, 65, 50), 35, 10);
    EXPECT_LE(alphaAt(b, 76, 50), 3);
    // Red, not white: it is the shadow's colour.
    const auto px = b.straightPixel(65, 100 - 1 - 50);
    // Stored components are multiplied by alpha, so red here is only about 35, the same as alpha.
    // straightPixel divides that out again, giving full red.
    EXPECT_EQ(px.r, 255);
    EXPECT_LE(px.g, 8);
}

TEST(Canvas, ShadowFollowsTheShapesAlphaAndIsClipped) {
    Canvas c = makeCanvas(100, 100);
    c.save();
    c.clipToRect({0, 0, 50, 100});
    c.setShadow({0, 0}, 10, Color::white());
    c.setFillColor(Color::white(0.5));
    c.fillRect({40, 40, 20, 20});
    c.restore();
    c.fillRect({0, 90, 5, 5});  // no shadow after restore
    Bitmap b = c.makeBitmap();
    // A shadow that ignored the fill's half alpha would come to about 45 here, well outside the
    // allowed range.
    EXPECT_NEAR(alphaAt(b, 35, 50), 17, 7);  // one sigma out from a half-transparent square
    EXPECT_EQ(alphaAt(b, 55, 50), 0);             // clipped away
    // This point is 2.5 pixels right of the corner fill, close enough for a glow of blur 10 to be
    // seen if restore had kept the shadow.
    EXPECT_EQ(alphaAt(b, 7, 92), 0);
}

// The offset is not multiplied by the canvas scale: 20 moves the shadow from rows 10..20 to
// 30..40. Scaled by 2 it would land on 50..60 and row 35 would be empty. Blur 0 keeps the shadow a
// sharp copy, so exact colours can be compared.
TEST(Canvas, ShadowOffsetIsInDevicePixelsWithYUp) {
    Canvas c = makeCanvas(60, 60);
    c.scale(2, 2);
    c.setShadow({0, 20}, 0, {0, 0, 1, 1});
    c.setFillColor({1, 0, 0, 1});
    c.fillRect({10, 5, 10, 5});  // pixels 20..40 x 10..20
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(b.pixel(30, 60 - 1 - 15), 0xffff0000u);  // the shape
    EXPECT_EQ(b.pixel(30, 60 - 1 - 35), 0xff0000ffu);  // its shadow, 20 px higher
    EXPECT_EQ(alphaAt(b, 30, 5), 0);
}

// A glow wider than its canvas fades to nothing on the outermost pixels and is untouched
// beyond the ramp; the shape itself is never faded, and restore ends the fade.
TEST(Canvas, ShadowEdgeFadeRampsTheGlowOnlyNearTheEdges) {
    auto glowing = [](double fade) {
        Canvas c = makeCanvas(40, 30);
        c.save();
        c.setShadowEdgeFade(fade);
        c.setShadow({0, 0}, 30, Color::white());
        c.setFillColor(Color::white());
        c.fillRect({5, 5, 30, 20});
        c.restore();
        // Blur 30 means a sigma of 15, which spreads this single pixel to a peak of 1 / (2 pi *
        // 225), about 0.0007. That is under one level of 255, so the unfaded second glow does not
        // disturb the edge probes below.
        c.setShadow({0, 0}, 30, Color::white());
        c.fillRect({0, 0, 1, 1});  // after restore: no fade
        return c.makeBitmap();
    };
    const Bitmap cut = glowing(0);
    const Bitmap faded = glowing(6);
    EXPECT_GT(alphaAt(cut, 0, 15), 30);
    EXPECT_EQ(alphaAt(faded, 0, 15), 0);
    EXPECT_EQ(alphaAt(faded, 20, 29), 0);
    EXPECT_EQ(alphaAt(faded, 39, 15), 0);
    // Columns 2 and 4 lie left of the shape, which begins at x = 5, so their alpha is the glow's
    // alone: it must climb away from the edge and stay below the unfaded picture's.
    EXPECT_LT(alphaAt(faded, 2, 15), alphaAt(faded, 4, 15));
    EXPECT_LT(alphaAt(faded, 4, 15), alphaAt(cut, 4, 15));
    EXPECT_EQ(alphaAt(faded, 6, 15), alphaAt(cut, 6, 15));
    EXPECT_EQ(alphaAt(faded, 0, 0), 255);  // the later small fill, unfaded
    // The bounds leave out 6 pixels on each side, the width of the fade; from there inwards the
    // two pictures must be identical.
    for (int y = 6; y < 24; ++y) {
        for (int x = 6; x < 34; ++x) ASSERT_EQ(faded.pixel(x, y), cut.pixel(x, y)) << x << "," << y;
    }
}

TEST(Canvas, StrokeUsesWidthCapsAndColour) {
    Canvas c = makeCanvas(60, 20);
    c.setStrokeColor({0, 1, 0, 1});
    c.setLineWidth(6);
    c.setLineCap(LineCap::round);
    Path p;
    p.addLine({10, 10}, {50, 10});
    c.stroke(p);
    Bitmap b = c.makeBitmap();
    // Width 6 about y = 10 covers 7 to 13, so bitmap row 9, which is y = 10, is solid and y = 14
    // is clear. The round cap has radius 3 and ends at x = 7: pixel 8 is covered, pixel 5 is not.
    EXPECT_EQ(b.pixel(30, 9), 0xff00ff00u);
    EXPECT_EQ(alphaAt(b, 30, 14), 0);
    EXPECT_GT(alphaAt(b, 8, 10), 200);  // round cap reaches past the end
    EXPECT_EQ(alphaAt(b, 5, 10), 0);
}

TEST(Canvas, DegenerateInputDrawsNothingAndLeavesTheCanvasUsable) {
    Canvas c = makeCanvas(20, 20);
    c.restore();  // unmatched
    c.save();
    // A zero scale gives a matrix without an inverse. It must stay confined to the save and
    // restore around it, and horizontalScale must report a plain 0.
    c.scale(0, 1);
    EXPECT_EQ(c.horizontalScale(), 0);
    c.setFillColor(Color::white());
    c.fillRect({0, 0, 20, 20});
    c.restore();
    // One path collects a zero-width ellipse, an empty rounded rectangle, a NaN point and a
    // negative radius, then goes through the shadow, fill and stroke code.
    Path p;
    p.addEllipse({5, 5, 0, 10});
    p.addRoundedRect({1, 1, 0, 0}, 5);
    p.lineTo({NAN, 3});
    p.addArc({10, 10}, -3, 0, 1, false);
    c.setShadow({0, 0}, 8, Color::white());
    c.fill(p);
    c.stroke(p);
    c.drawLinearGradient(Gradient::evenlySpaced({Color::white()}), {5, 5}, {5, 5}, GradientExtend::both());
    c.drawRadialGradient(Gradient::evenlySpaced({Color::white()}), {5, 5}, -1, {5, 5}, 4, GradientExtend::both());
    c.drawRadialGradient(Gradient{}, {5, 5}, 0, {5, 5}, 4, GradientExtend::both());
    c.clearShadow();
    // A Cairo context that has run into an error ignores all later drawing, so this plain fill is
    // what proves that none of the calls above broke it.
    c.fillRect({0, 0, 1, 1});
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 0, 0), 255);
    // The single-colour gradients are white and extended both ways, so if one had painted, it
    // would have flooded these corners.
    EXPECT_EQ(alphaAt(b, 18, 18), 0);  // the zero-width ellipse only strokes a line at x = 5
    EXPECT_EQ(alphaAt(b, 18, 2), 0);
}

// Calls that Cairo itself refuses (a source too wide for it, a pattern matrix it cannot
// invert) must not leave the canvas broken: every later draw still paints.
TEST(Canvas, CallsCairoRefusesLeaveTheCanvasDrawing) {
    // One pixel wider than a canvas may be, so the bitmap is built by hand from opaque white
    // bytes, with the stride that its width calls for.
    const int wide = Canvas::kMaxSide + 1;
    const Bitmap tooWide(wide, 1, bitmapStrideForWidth(wide),
                         std::vector<std::uint8_t>(std::size_t(bitmapStrideForWidth(wide)), 0xff));
    // A bitmap whose stride or byte count does not fit its size counts as empty, and the first
    // case would then no longer be about width.
    ASSERT_FALSE(tooWide.empty());
    Canvas src = makeCanvas(4, 4);
    src.setFillColor(Color::white());
    src.fillRect({0, 0, 4, 4});
    const Bitmap small = src.makeBitmap();

    struct Case {
        const char* name;
        const Bitmap* bitmap;
        Rect rect;
    };
    // Squeezing 4 pixels into 1e-300 is a scale of 2.5e-301 on each axis, and the product of the
    // two, the matrix determinant, underflows to zero. Stretching them to 1e300 overflows it to
    // infinity.
    const Case cases[] = {
        {"wider than Cairo takes", &tooWide, {0, 0, 10, 10}},
        {"squeezed to nothing", &small, {0, 0, 1e-300, 1e-300}},
        {"stretched past any canvas", &small, {0, 0, 1e300, 1e300}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c = makeCanvas(20, 20);
        c.drawBitmap(*k.bitmap, k.rect);
        c.setFillColor({1, 0, 0, 1});
        // Opaque red covers whatever the bitmap call may have painted here, so the checks ask only
        // whether drawing still works.
        c.fillRect({10, 10, 5, 5});
        const Bitmap b = c.makeBitmap();
        EXPECT_EQ(alphaAt(b, 12, 12), 255);
        EXPECT_EQ(b.pixel(12, 19 - 12), 0xffff0000u);
    }
}

// A shadow moved further than any canvas is wide lands nowhere; the shape itself still draws.
TEST(Canvas, HugeShadowOffsetsDrawOnlyTheShape) {
    // 3e9 and -2.5e9 are just outside what a 32-bit int holds, and 1e300 is far outside;
    // converting such a double to int is undefined in C++. 1e6 does fit an int, yet is still well
    // off the canvas.
    const Point offsets[] = {{1e300, 0}, {0, -1e300}, {3e9, 3e9}, {-2.5e9, 1e12}, {1e6, 0}};
    for (const Point offset : offsets) {
        SCOPED_TRACE(offset.x);
        SCOPED_TRACE(offset.y);
        Canvas c = makeCanvas(30, 30);
        c.setShadow(offset, 6, Color::white());
        c.setFillColor(Color::white());
        c.fillRect({10, 10, 10, 10});
        c.clearShadow();
        c.fillRect({0, 0, 2, 2});
        const Bitmap b = c.makeBitmap();
        int outside = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                // The two filled squares, in y-up coordinates. Any alpha elsewhere must come from
                // a shadow that landed on the canvas after all.
                const bool shape = (x >= 10 && x < 20 && y >= 10 && y < 20) || (x < 2 && y < 2);
                if (!shape) outside += alphaAt(b, x, y) > 0;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(alphaAt(b, 15, 15), 255);
        EXPECT_EQ(alphaAt(b, 1, 1), 255);
    }
}

TEST(Canvas, RejectsSizesItCannotHold) {
    EXPECT_FALSE(Canvas::create(0, 5).has_value());
    EXPECT_FALSE(Canvas::create(5, -1).has_value());
    EXPECT_FALSE(Canvas::create(Canvas::kMaxSide + 1, 1).has_value());
    // 900 million pixels of four bytes are 3.6 billion bytes, more than a signed 32-bit size can
    // count.
    EXPECT_FALSE(Canvas::create(30000, 30000).has_value());
    EXPECT_TRUE(Canvas::create(1, 1).has_value());
}

TEST(Canvas, DrawsBitmapsUprightAndText) {
    Canvas src = makeCanvas(4, 4);
    src.setFillColor(Color::white());
    // Only the upper half is filled, so a bitmap drawn upside down would swap the two probes.
    // Enlarged ten times, the filled part covers y = 20 to 40.
    src.fillRect({0, 2, 4, 2});  // top half
    Bitmap top = src.makeBitmap();
    Canvas c = makeCanvas(40, 40);
    c.drawBitmap(top, {0, 0, 40, 40});
    Bitmap b = c.makeBitmap();
    EXPECT_EQ(alphaAt(b, 20, 35), 255);
    EXPECT_EQ(alphaAt(b, 20, 5), 0);

    Canvas t = makeCanvas(120, 30);
    const Font f{FontFace::bold, 16};
    TextMetrics m = t.measureText("Quorvale", f);
    EXPECT_GT(m.width, 40);
    EXPECT_GT(m.ascent, 8);
    t.drawText("Quorvale", {4, 8}, f, Color::white());
    Bitmap tb = t.makeBitmap();
    int above = 0, below = 0;
    for (int y = 0; y < 30; ++y) {
        // The conditional picks which counter to raise. The split at 8 is the baseline y passed to
        // drawText.
        for (int x = 0; x < 120; ++x) (y >= 8 ? above : below) += alphaAt(tb, x, y) > 0;
    }
    EXPECT_GT(above, 100);      // the glyphs stand on the baseline
    EXPECT_LT(below, above / 4);  // only the Q's tail hangs below

    // Broken UTF-8 still draws (replacement characters), quietly.
    Canvas broken = makeCanvas(60, 30);
    // The length is given so that the view holds exactly these five bytes. 0xff and 0xfe never
    // occur in valid UTF-8, and 0xc3 on the next line opens a two-byte sequence that has no second
    // byte.
    broken.drawText(std::string_view("a\xff\xfe b", 5), {2, 8}, f, Color::white());
    EXPECT_GT(broken.measureText(std::string_view("\xc3", 1), f).width, 0);
}

// A font file that cannot be loaded is named, never passed over: text set without it would
// quietly take another face.
TEST(Fonts, EveryGameFaceLoadsAndRefusedFilesAreNamed) {
    // The message is evaluated only when the check fails, and then calls registerFonts again to
    // list what is missing.
    EXPECT_TRUE(registerFonts().empty()) << "missing: " << ::testing::PrintToString(registerFonts());

    const std::string notAFont = ::testing::TempDir() + "qv-not-a-font.ttf";
    std::FILE* f = std::fopen(notAFont.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("no glyphs here", f);
    std::fclose(f);
    const std::string absent = "/nonexistent/Lato-Missing.ttf";
    // A good file comes first, followed by one that does not exist and one that exists but holds
    // no font. Only the refused two come back, in the order given; the good one is accepted
    // although registerFonts has already run.
    const std::vector<std::string> refused = registerFontFiles({gameFontFiles().front(), absent, notAFont});
    EXPECT_EQ(refused, (std::vector<std::string>{absent, notAFont}));
    std::remove(notAFont.c_str());
}

TEST(Bitmap, PngRoundTripsStraightAlpha) {
    Canvas c = makeCanvas(3, 2);
    c.setFillColor({1, 0, 0, 0.5});
    c.fillRect({0, 0, 3, 2});
    Bitmap b = c.makeBitmap();
    const std::string path = testing::TempDir() + "canvas-roundtrip.png";
    ASSERT_TRUE(writePng(b, path));
    auto back = readPng(path);
    ASSERT_TRUE(back.has_value());
    // PNG stores straight alpha, so writing divides by alpha and reading multiplies again. Red at
    // alpha 128 goes from 128 to 255 and back to 128, which loses nothing.
    EXPECT_TRUE(back->samePixels(b));
    EXPECT_EQ(b.straightPixel(1, 1).r, 255);
    EXPECT_NEAR(b.straightPixel(1, 1).a, 128, 1);
    EXPECT_FALSE(writePng(Bitmap{}, path));
    EXPECT_FALSE(encodePng(Bitmap{}).has_value());
    std::remove(path.c_str());
}

TEST(Bitmap, EmptyAndInconsistentBitmapsAreEmpty) {
    EXPECT_TRUE(Bitmap{}.empty());
    EXPECT_EQ(Bitmap{}.pixel(0, 0), 0u);
    // Four pixels need 16 bytes a row, so a stride of 8 is refused even though 64 bytes would hold
    // the picture. In the next case the stride is right, but 60 bytes fall short of 4 * 16 = 64.
    EXPECT_TRUE(Bitmap(4, 4, 8, std::vector<std::uint8_t>(64)).empty());  // stride too small
    EXPECT_TRUE(Bitmap(4, 4, 16, std::vector<std::uint8_t>(60)).empty());  // too few bytes
}

TEST(AlphaBlur, ADotBlursAlikeAnywhereInALargeMostlyEmptyImage) {
    // Only the parts near drawn pixels are blurred; dots far apart, near tile seams and at
    // the border must each come out as a lone dot does.
    constexpr int size = 64, centre = 32;
    std::vector<std::uint8_t> lone(size * size, 0);
    lone[centre * size + centre] = 255;
    blurAlpha(lone.data(), size, size, size, 4.0);
    const int reach = alphaBlurReach(4.0);

    // The stride is three bytes more than the width, so code that mixes up the two would skew the
    // rows.
    constexpr int w = 301, h = 203, stride = 304;
    // Each dot must lie at least the blur's reach from every border, because the loops below index
    // its surroundings without bounds checks. The tightest is (15, 16), with 15 columns to its
    // left.
    const std::vector<std::pair<int, int>> dots = {{40, 40}, {15, 16}, {31, 160}, {250, 47}, {150, 100}, {280, 181}};
    std::vector<std::uint8_t> img(std::size_t(stride) * h, 0);
    for (auto [x, y] : dots) img[std::size_t(y) * stride + x] = 255;
    blurAlpha(img.data(), w, h, stride, 4.0);
    for (auto [x, y] : dots) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int got = img[std::size_t(y + dy) * stride + x + dx];
                const int want = lone[(centre + dy) * size + centre + dx];
                ASSERT_NEAR(got, want, 1) << "dot " << x << "," << y << " at " << dx << "," << dy;
            }
        }
    }
    // The nearest dots in height, (40, 40) and (31, 160), are 60 rows away, and (150, 100) is 75
    // columns away, all beyond the blur's reach.
    EXPECT_EQ(img[std::size_t(100) * stride + 75], 0);  // between the dots
}

TEST(AlphaBlur, KeepsTotalAlphaAndReach) {
    std::vector<std::uint8_t> img(64 * 64, 0);
    img[32 * 64 + 32] = 255;
    img[32 * 64 + 33] = 255;
    img[33 * 64 + 32] = 255;
    img[33 * 64 + 33] = 255;
    blurAlpha(img.data(), 64, 64, 64, 2.0);
    int total = 0;
    for (auto v : img) total += v;
    // The block sits at least 30 pixels from every border, so no alpha falls off the edge. The sum
    // may drift from 1020 only because each pixel is rounded to a whole byte.
    EXPECT_NEAR(total, 4 * 255, 60);
    const int reach = alphaBlurReach(2.0);
    EXPECT_GE(reach, 4);
    EXPECT_LE(reach, 8);
    // Starts from column 33, the right side of the block, and looks two pixels past the reach,
    // where nothing may arrive.
    EXPECT_EQ(img[32 * 64 + 33 + reach + 2], 0);
}

}  // namespace
}  // namespace qv
