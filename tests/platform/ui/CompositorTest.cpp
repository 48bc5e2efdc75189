#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/UiHost.h"
#include "LayoutHarness.h"

namespace qv::view {
namespace {

// A host with a backdrop and a screen, shown through sprites as the window shows them.
struct Composited {
    ManualClock clock;
    UiHost host;
    LayerSprites sprites;

    explicit Composited(UiHost::Body screen, double paintBudgetSeconds = kInfinity)
        : host({.windowPoints = {320, 200}, .clock = clock.clock(), .paintBudgetSeconds = paintBudgetSeconds}) {
        host.setBackground([] { return colorFill(Color{0.05, 0, 0.1, 1}); });
        host.setScreen("screen", std::move(screen), false);
        frame();
    }
    void frame() {
        host.update();
        sprites.show(host.layers(), host.windowPoints());
    }
    // Paints and uploads over `frames` frames `step` seconds apart.
    std::pair<std::uint64_t, std::uint64_t> costOf(int frames, double step) {
        const std::uint64_t paints = host.redrawCount(), textures = sprites.texturesMade();
        for (int i = 0; i < frames; ++i) {
            clock.advance(step);
            frame();
        }
        return {host.redrawCount() - paints, sprites.texturesMade() - textures};
    }
    Point centreOf(const std::string& id) { return host.find(id)->center(); }
};

// A neon-like button: its glow, fill and size follow the press.
AnyView springButton(const std::string& id) {
    return button([] {},
                  [](const ButtonState& s) {
                      return text("GO")
                          .padding(12)
                          .background(shape(Shape::roundedRect(8), {.fill = Paint::solid(Color{1, 0.2, 0.8, 0.6 + 0.3 * s.pressAmount})}))
                          .shadow(Color{1, 0.2, 0.8, 0.5 + 0.4 * s.pressAmount}, 10 + 6 * s.pressAmount)
                          .scaleEffect(1 - 0.04 * s.pressAmount);
                  },
                  {.pressAnimation = Animation::spring(0.25, 0.6)})
        .id(id);
}

TEST(Compositor, AFrameWithNothingChangedPaintsAndUploadsNothing) {
    Composited c([] { return vstack({text("TITLE"), springButton("go"), slider({.value = 0.5})}); });
    EXPECT_EQ(c.costOf(10, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    EXPECT_FALSE(c.host.update());
}

// A button whose press only scales it: its one picture moved by the renderer, nothing
// painted, whatever the spring does.
TEST(Compositor, APressThatOnlyScalesPaintsNothing) {
    Composited c([] {
        return vstack({text("TITLE"), button([] {},
                                             [](const ButtonState& s) {
                                                 return text("GO").padding(12).background(colorFill(Color{1, 0.2, 0.8, 1})).scaleEffect(
                                                     1 - 0.04 * s.pressAmount);
                                             },
                                             {.pressAnimation = Animation::spring(0.25, 0.6)})
                                          .id("go")});
    });
    c.host.pointer(PointerPhase::down, c.centreOf("go"));
    EXPECT_EQ(c.costOf(30, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    c.host.pointer(PointerPhase::up, c.centreOf("go"));
    EXPECT_EQ(c.costOf(60, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    EXPECT_EQ(c.host.nextFrameTime(), kInfinity);
}

// The names of the layers showing `id`.
std::vector<const Layer*> layersOf(const UiHost& host, const std::string& id) {
    std::vector<const Layer*> found;
    for (const Layer& l : host.layers()) {
        if (l.name.find("#" + id) != std::string::npos) found.push_back(&l);
    }
    return found;
}

// A press that changes the glow and the fill: on every frame of the spring the button is one
// picture, painted as it stands at that moment and scaled by the renderer about its centre,
// the spring's overshoot included; at rest again nothing is painted.
TEST(Compositor, APressThatChangesTheLookPaintsEachInBetweenLookAsOnePicture) {
    Composited c([] { return vstack({text("TITLE"), springButton("go")}); });
    const Rect rest = layersOf(c.host, "go").at(0)->rect;
    const Point centre{rest.midX(), rest.midY()};
    c.host.pointer(PointerPhase::down, c.centreOf("go"));
    double smallest = 1;
    for (int frame = 0; frame < 40; ++frame) {
        const std::uint64_t paints = c.host.redrawCount();
        c.clock.advance(1.0 / 60);
        c.frame();
        const std::vector<const Layer*> shown = layersOf(c.host, "go");
        ASSERT_EQ(shown.size(), 1u) << "frame " << frame;
        const Rect r = shown[0]->rect;
        EXPECT_NEAR(r.midX(), centre.x, 0.1);
        EXPECT_NEAR(r.midY(), centre.y, 0.1);
        EXPECT_EQ(shown[0]->opacity, 1);
        smallest = std::min(smallest, r.width / shown[0]->bitmap.width());  // at one pixel a point
        EXPECT_LE(c.host.redrawCount() - paints, 1u);
    }
    EXPECT_LT(smallest, 0.96 - 0.001) << "the spring overshoots the pressed scale";
    EXPECT_EQ(c.host.nextFrameTime(), kInfinity);
    c.host.pointer(PointerPhase::up, c.centreOf("go"));
    c.costOf(60, 1.0 / 60);
    const Rect after = layersOf(c.host, "go").at(0)->rect;
    EXPECT_EQ(std::tuple(after.x, after.y, after.width, after.height), std::tuple(rest.x, rest.y, rest.width, rest.height));
    EXPECT_EQ(c.costOf(10, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

// An entrance that fades and grows keeps its one picture; a selection that changes the rim
// is one picture painted afresh on each frame it moves, never two.
TEST(Compositor, AFadeMovesOnePictureAndASelectionPaintsItsInBetweenLooks) {
    bool selected = false;
    Composited c([&] {
        return hstack({animated(selected ? 1 : 0, Animation::spring(0.3, 0.7),
                                [](double s) {
                                    return text("CARD")
                                        .padding(20)
                                        .background(shape(Shape::roundedRect(12), {.rim = Paint::solid(Color::white(0.3 + 0.7 * s)),
                                                                                   .rimWidth = 1.5 + 1.5 * s}))
                                        .scaleEffect(0.97 + 0.03 * s);
                                })
                            .id("card"),
                        animated(1, Animation::easeOutCurve(0.3), [](double t) { return text("HELLO").opacity(t).scaleEffect(0.9 + 0.1 * t); },
                                 0.0)});
    });
    // The fade-in of HELLO: painted once, at the first frame.
    EXPECT_EQ(c.costOf(30, 1.0 / 60).first, 0u);
    selected = true;
    c.host.invalidate();
    int moving = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const std::uint64_t paints = c.host.redrawCount();
        c.clock.advance(1.0 / 60);
        c.frame();
        ASSERT_EQ(layersOf(c.host, "card").size(), 1u) << "frame " << frame;
        EXPECT_LE(c.host.redrawCount() - paints, 1u);
        moving += c.host.redrawCount() > paints;
    }
    EXPECT_GT(moving, 5);
    EXPECT_EQ(c.host.nextFrameTime(), kInfinity);
    EXPECT_EQ(c.costOf(10, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

TEST(Compositor, AChangedLabelRepaintsOnlyItsOwnPicture) {
    std::string title = "COPY TEXT";
    Composited c([&] { return vstack({text("RESULTS"), button([] {}, text(title).padding(8)).id("copy"), springButton("share")}); });
    const std::size_t layers = c.host.layers().size();
    title = "COPIED";
    c.host.invalidate();
    const auto [paints, textures] = c.costOf(1, 1.0 / 60);
    EXPECT_EQ(paints, 1u);
    EXPECT_EQ(textures, 1u);
    EXPECT_EQ(c.host.layers().size(), layers);
}

TEST(Compositor, ADraggedSliderRepaintsOnlyItself) {
    Composited c([] { return vstack({text("VOLUME"), slider({.value = 0.5}).id("volume"), springButton("go")}); });
    ASSERT_TRUE(c.host.drag("volume", {-60, 0}, 4));
    const std::uint64_t paints = c.host.redrawCount();
    c.host.pointer(PointerPhase::down, c.centreOf("volume"));
    c.host.pointer(PointerPhase::move, {c.centreOf("volume").x + 30, c.centreOf("volume").y});
    c.frame();
    EXPECT_EQ(c.host.redrawCount() - paints, 1u);
}

TEST(Compositor, AScreenChangeCrossFadesWithoutPainting) {
    Composited c([] { return vstack({text("TITLE"), springButton("go")}); });
    c.host.setScreen("next", [] { return text("NEXT"); });
    c.frame();  // the new screen is painted once
    EXPECT_EQ(c.costOf(20, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

// The opacity of each sprite of the layers named `prefix` ("leaving", "screen").
std::vector<double> alphasOf(const LayerSprites& sprites, const std::string& prefix) {
    std::vector<double> alphas;
    for (const auto& node : sprites.node()->children()) {
        if (node->name.starts_with(prefix)) alphas.push_back(node->isHidden ? -1 : node->alpha);
    }
    return alphas;
}

// A screen of four pictures: its own drawing and three layers.
AnyView fourPictures() {
    return vstack({text("NEXT"), springButton("a"), text("ONE").ownLayer(), text("TWO").ownLayer()});
}

// With no time to paint in a frame, a new screen's texts are laid out and its pictures painted
// one at a time, every other frame. Meanwhile the screen before stays whole and the new one is held at no opacity (its
// pictures are made textures); once it is painted whole the two cross-fade, and nothing is
// painted twice.
TEST(ScreenChange, ANewScreenIsPaintedOverSeveralFramesAndFadesInWhenWhole) {
    Composited c([] { return vstack({text("TITLE"), springButton("go")}); }, 0);
    const std::uint64_t paintsBefore = c.host.redrawCount();
    c.host.setScreen("next", [] { return fourPictures(); });
    std::optional<Rect> firstSeen;  // where the element tree first shows the new screen's button
    int frames = 0;
    for (; frames < 40; ++frames) {
        c.clock.advance(1.0 / 60);
        c.frame();
        if (const std::optional<Element> a = c.host.find("a"); a && !firstSeen) firstSeen = a->rect;
        const std::vector<double> leaving = alphasOf(c.sprites, "leaving");
        ASSERT_FALSE(leaving.empty());
        if (leaving[0] < 1) break;  // the cross-fade has begun
        for (double a : leaving) EXPECT_EQ(a, 1) << frames;
        for (double a : alphasOf(c.sprites, "screen")) EXPECT_EQ(a, 0) << "hidden from the renderer, or shown: " << frames;
    }
    const std::uint64_t painted = c.host.redrawCount() - paintsBefore;
    EXPECT_EQ(painted, 4u);
    EXPECT_GE(frames, int(2 * painted - 1)) << "a picture every other frame";
    EXPECT_LT(frames, 40);
    c.clock.advance(0.1);
    c.frame();
    for (double a : alphasOf(c.sprites, "screen")) EXPECT_GT(a, 0.3);
    EXPECT_EQ(c.costOf(30, 1.0 / 60), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    EXPECT_TRUE(alphasOf(c.sprites, "leaving").empty());
    EXPECT_EQ(c.host.redrawCount() - paintsBefore, painted);
    // Never where a rough layout put it before its texts were laid out.
    ASSERT_TRUE(firstSeen);
    EXPECT_EQ(firstSeen->x, c.host.find("a")->rect.x);
    EXPECT_EQ(firstSeen->width, c.host.find("a")->rect.width);
    EXPECT_EQ(firstSeen->y, c.host.find("a")->rect.y);
}

// A screen replaced before it showed never shows: the screen on view stays until the newest
// one is ready, and then fades out.
TEST(ScreenChange, AScreenLeftBeforeItShowedNeverShows) {
    Composited c([] { return text("TITLE"); }, 0);
    c.host.setScreen("next", [] { return fourPictures(); });
    c.frame();
    c.frame();
    c.host.setScreen("last", [] { return text("LAST").id("last"); });
    bool faded = false;
    for (int i = 0; i < 40 && !faded; ++i) {
        c.clock.advance(1.0 / 60);
        c.frame();
        for (const auto& node : c.sprites.node()->children()) EXPECT_EQ(node->name.find('#'), std::string::npos) << "no button of the screen left";
        const std::vector<double> leaving = alphasOf(c.sprites, "leaving");
        ASSERT_EQ(leaving.size(), 1u);
        faded = leaving[0] < 1;
    }
    EXPECT_TRUE(faded);
    EXPECT_TRUE(c.host.find("last"));
}

// A screen whose pictures change on every frame (a clock, a spinner) still shows: after a
// bounded number of frames it is painted whole in one.
TEST(ScreenChange, AScreenThatChangesOnEveryFrameStillShows) {
    Composited c([] { return text("TITLE"); }, 0);
    int builds = 0;
    c.host.setScreen("ticking", [&builds] { return vstack({text(std::to_string(++builds)), springButton("a")}); });
    bool shown = false;
    for (int i = 0; i < 60 && !shown; ++i) {
        c.host.invalidate();
        c.clock.advance(1.0 / 60);
        c.frame();
        shown = alphasOf(c.sprites, "leaving").empty() || alphasOf(c.sprites, "leaving")[0] < 1;
    }
    EXPECT_TRUE(shown);
}

TEST(Compositor, PicturesScrolledPartlyOutOfSightAreCutToTheViewport) {
    Composited c([] {
        std::vector<AnyView> rows;
        for (int i = 0; i < 20; ++i) rows.push_back(springButton("row" + std::to_string(i)).frame({.height = 30}));
        return scrollView(vstack(std::move(rows), 4), {.showsIndicators = false}).frame(200, 100);
    });
    const Rect viewport{60, 50, 200, 100};
    int shown = 0;
    for (const Layer& l : c.host.layers()) {
        if (l.name.find(":#row") == std::string::npos) continue;
        ++shown;
        EXPECT_GE(l.rect.y, viewport.y - 1e-9) << l.name;
        EXPECT_LE(l.rect.maxY(), viewport.maxY() + 1e-9) << l.name;
        EXPECT_EQ(double(l.bitmap.height()), l.rect.height) << l.name;
    }
    // Only the rows in view (a hundred points of thirty-four-point rows) are pictures at all.
    EXPECT_GE(shown, 3);
    EXPECT_LE(shown, 4);
}

// A part that only moves (a drifting mote) is painted once: the renderer places it, at
// fractions of a pixel and partly past the window's edge, without a copy of the part in view.
TEST(Compositor, AMovingOwnLayerIsPaintedOnceAndPlacedByTheRenderer) {
    ManualClock clock;
    UiHost host{{.windowPoints = {320, 200}, .clock = clock.clock()}};
    LayerSprites sprites;
    host.setBackground([] {
        return timeline(1.0 / 30, false, [](double now) {
            return zstack({colorFill(Color{0.05, 0, 0.1, 1}),
                           paintOf({.inside = true},
                                   [](Canvas& c, Rect r) {
                                       c.setFillColor(Color{0, 1, 1, 1});
                                       c.fillEllipse(r.insetBy(1, 1));
                                   })
                               .frame(12, 12)
                               .offset({300 + 7.3 * now, 90.25 + 3.1 * now})
                               .opacity(0.5)
                               .ownLayer()},
                          Alignment::topLeading());
        });
    });
    const auto moteLayer = [&]() -> std::optional<Layer> {
        for (const Layer& l : host.layers()) {
            if (l.rect.width == 12) return l;
        }
        return std::nullopt;
    };
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    const std::uint64_t paints = host.redrawCount(), textures = sprites.texturesMade();
    for (int i = 1; i <= 30; ++i) {
        clock.advance(1.0 / 30);
        host.update();
        sprites.show(host.layers(), host.windowPoints());
        const std::optional<Layer> mote = moteLayer();
        ASSERT_TRUE(mote) << "frame " << i;
        const double now = clock.now();
        EXPECT_NEAR(mote->rect.x, 300 + 7.3 * now, 1e-6);
        EXPECT_NEAR(mote->rect.y, 90.25 + 3.1 * now, 1e-6);
        EXPECT_EQ(mote->rect.height, 12);
        EXPECT_EQ(mote->opacity, 0.5);
    }
    EXPECT_EQ(host.redrawCount() - paints, 0u);
    EXPECT_EQ(sprites.texturesMade() - textures, 0u);
}

TEST(Compositor, PlacesShowingTheSamePictureShareIt) {
    ManualClock clock;
    UiHost host{{.windowPoints = {320, 200}, .clock = clock.clock()}};
    LayerSprites sprites;
    host.setScreen("screen", [] {
        std::vector<AnyView> dots;
        for (int i = 0; i < 6; ++i) {
            const Color c = i % 2 ? Color{1, 0.8, 0.2, 1} : Color{0.2, 0.8, 1, 1};
            dots.push_back(shape(Shape::circle(), {.fill = Paint::solid(c)}).frame(6, 6).ownLayer().opacity(0.2 + 0.1 * i));
        }
        return hstack(std::move(dots), 10);
    }, false);
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    // Two colours: two pictures painted and uploaded for six places.
    EXPECT_EQ(host.redrawCount(), 2u);
    EXPECT_EQ(sprites.texturesMade(), 2u);
    ASSERT_EQ(host.layers().size(), 6u);
    EXPECT_EQ(host.layers()[0].version, host.layers()[2].version);
    EXPECT_NE(host.layers()[0].version, host.layers()[1].version);
}

// Drawn whole (the lab's pictures), an offset moves the drawing as the renderer moves the
// picture, and a painter kept inside its frame is a picture of the frame's size.
TEST(Compositor, AnOffsetDrawsWhereTheRendererPlacesIt) {
    const auto tree = [] {
        return zstack({paintOf({.inside = true},
                               [](Canvas& c, Rect r) {
                                   c.setFillColor(Color{1, 0.5, 0, 1});
                                   c.fillRect(r.insetBy(2, 2));
                               })
                           .frame(20, 10)
                           .offset({100, 60})
                           .ownLayer()},
                      Alignment::topLeading())
            .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = Alignment::topLeading()});
    };
    UiHost composed({.windowPoints = {320, 200}});
    composed.setScreen("screen", tree);
    composed.update();
    ASSERT_EQ(composed.layers().size(), 1u);
    const Rect placed = composed.layers()[0].rect;
    EXPECT_EQ(std::tuple(placed.x, placed.y, placed.width, placed.height), std::tuple(100.0, 60.0, 20.0, 10.0));
    const Bitmap picture = composed.composite();
    EXPECT_EQ(picture.pixel(110, 65), 0xffff8000u);
    EXPECT_EQ(picture.pixel(10, 5), 0u);

    testing::Harness harness;
    const AnyView whole = tree();
    harness.layout(whole, {320, 200});
    std::optional<Canvas> canvas = Canvas::create(320, 200);
    ASSERT_TRUE(canvas);
    painting::beginWindowSpace(*canvas, 1);
    DrawContext ctx(*canvas, 1);
    whole->draw(ctx);
    const Bitmap drawn = std::move(*canvas).takeBitmap();
    EXPECT_EQ(drawn.pixel(110, 65), 0xffff8000u);
    EXPECT_EQ(drawn.pixel(10, 5), 0u);
}

TEST(Compositor, TheCompositeIsTheTreeAsItWasDrawnWhole) {
    Composited c([] {
        return vstack({text("TITLE").shadow(Color::white(0.5), 6), springButton("go"),
                       button([] {}, text("PLAIN").padding(6)).opacity(0.5)});
    });
    const Bitmap composed = c.host.composite();
    // The same tree painted in one go, as a single window picture.
    UiHost whole({.windowPoints = {320, 200}});
    whole.setScreen("screen", [] {
        return vstack({text("TITLE").shadow(Color::white(0.5), 6),
                       text("GO")
                           .padding(12)
                           .background(shape(Shape::roundedRect(8), {.fill = Paint::solid(Color{1, 0.2, 0.8, 0.6})}))
                           .shadow(Color{1, 0.2, 0.8, 0.5}, 10),
                       text("PLAIN").padding(6).opacity(0.5)});
    });
    whole.setBackground([] { return colorFill(Color{0.05, 0, 0.1, 1}); });
    whole.update();
    const Bitmap reference = whole.composite();
    ASSERT_EQ(composed.width(), reference.width());
    int differing = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const std::uint32_t a = composed.pixel(x, y), b = reference.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace qv::view

namespace qv::view {
namespace {

// A long list in a scroll view: only the rows near the viewport are laid out, drawn and
// reported; scrolling brings the others in.
TEST(LazyLists, OnlyRowsNearTheViewportAreLaidOutAndPainted) {
    int painted = 0, built = 0;
    Composited c([&] {
        std::vector<AnyView> rows;
        for (int i = 0; i < 200; ++i) {
            rows.push_back(geometryReader([&built, i](Size) {
                               ++built;
                               return text("Run " + std::to_string(i));
                           })
                               .background(paint([&painted](Canvas&, Rect) { ++painted; }))
                               .frame({.height = 30})
                               .id("row" + std::to_string(i)));
        }
        return scrollView(lazyVStack(std::move(rows), 4)).frame(300, 150);
    });
    // 150 points in view and as much again either side: about 14 rows of 34 points.
    EXPECT_GT(painted, 0);
    EXPECT_LE(painted, 6);
    EXPECT_LE(built, 20);
    EXPECT_TRUE(c.host.find("row0"));
    EXPECT_FALSE(c.host.find("row199"));
    for (int i = 0; i < 40; ++i) c.host.wheel({160, 100}, 400);
    c.frame();
    EXPECT_TRUE(c.host.find("row199"));
    EXPECT_FALSE(c.host.find("row0"));
}

// The glows of a long list's rows, all of one size: scrolled from end to end, every row is
// painted but their glow is blurred once.
TEST(LazyLists, RowsOfOneSizeShareTheirGlow) {
    Composited c([] {
        std::vector<AnyView> rows;
        for (int i = 0; i < 200; ++i) {
            rows.push_back(text("Run " + std::to_string(i))
                               .frame({.height = 30, .maxWidth = kInfinity})
                               .background(shape(Shape::roundedRect(8), {.fill = Paint::solid(Color{0.1, 0, 0.2, 0.8})})
                                               .shadow(Color{1, 0.2, 0.8, 0.4}, 10))
                               .id("row" + std::to_string(i)));
        }
        return scrollView(lazyVStack(std::move(rows), 4)).frame(300, 150);
    });
    for (int i = 0; i < 40; ++i) {
        c.host.wheel({160, 100}, 200);
        c.frame();
    }
    ASSERT_TRUE(c.host.find("row199"));
    const ShadowMaskCache::Stats masks = c.host.shadowMaskStats();
    EXPECT_LE(masks.made, 2u);
    EXPECT_GE(masks.reused, 100u);
}

}  // namespace
}  // namespace qv::view
