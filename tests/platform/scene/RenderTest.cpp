#include <cmath>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "SceneFixtures.h"
#include "platform/scene/LabelNode.h"

namespace qv {
namespace {

using test::colourSprite;
using test::probe;
using test::solidTexture;
using test::sprite;
using test::Stage;

void expectNear(Bitmap::Rgba got, int r, int g, int b, int tolerance = 3) {
    EXPECT_NEAR(got.r, r, tolerance);
    EXPECT_NEAR(got.g, g, tolerance);
    EXPECT_NEAR(got.b, b, tolerance);
}

TEST(OffscreenFrame, BackgroundFillsTheFrameAndSceneYIsUp) {
    Stage stage({64, 32}, {0, 0, 1, 1});
    auto s = colourSprite({1, 0, 0, 1}, {64, 8}, {0, 0});
    s->anchorPoint = {0, 0};
    stage.scene->addChild(s);
    const Bitmap frame = stage.draw();
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 32);
    expectNear(probe(frame, 10, 2), 255, 0, 0);   // the bottom strip
    expectNear(probe(frame, 10, 28), 0, 0, 255);  // background above it
}

TEST(OffscreenFrame, TexturedSpriteIsStretchedAndFlipped) {
    // Left half red, right half blue.
    const TextureRef t = test::makeTexture(8, 8, [](Canvas& c) {
        c.setFillColor({1, 0, 0, 1});
        c.fillRect({0, 0, 4, 8});
        c.setFillColor({0, 0, 1, 1});
        c.fillRect({4, 0, 4, 8});
    });
    struct Case {
        double xScale, rotation;
        int leftR, leftB;
    };
    const Case cases[] = {{1, 0, 255, 0}, {-1, 0, 0, 255}, {1, M_PI, 0, 255}};
    for (const Case& c : cases) {
        Stage stage({64, 64});
        auto s = sprite(t, {40, 40}, {32, 32});
        s->xScale = c.xScale;
        s->zRotation = c.rotation;
        stage.scene->addChild(s);
        const Bitmap frame = stage.draw();
        const auto left = probe(frame, 20, 32);
        const auto right = probe(frame, 44, 32);
        EXPECT_NEAR(left.r, c.leftR, 3) << c.xScale << " " << c.rotation;
        EXPECT_NEAR(left.b, c.leftB, 3);
        EXPECT_NEAR(right.r, 255 - c.leftR, 3);
        EXPECT_NEAR(probe(frame, 5, 5).r, 0, 1);  // outside the sprite
    }
}

TEST(OffscreenFrame, AnUnboundedScaleIsDrawnWithoutFault) {
    const struct {
        const char* name;
        double xScale;
        bool nothing;  // otherwise a grid of at most 64 x 64 pieces far beyond the frame
    } cases[] = {
        {"infinite", INFINITY, true},
        {"minus infinite", -INFINITY, true},
        {"NaN", NAN, true},
        {"huge but finite", 1e30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage({64, 64}, {0, 0, 1, 1});
        auto s = colourSprite({1, 0, 0, 1}, {32, 32}, {32, 32});
        s->xScale = c.xScale;
        stage.scene->addChild(s);
        const Bitmap frame = stage.draw();
        ASSERT_EQ(frame.width(), 64);
        if (c.nothing) expectNear(probe(frame, 32, 32), 0, 0, 255);
    }
}

TEST(OffscreenFrame, ColourBlendFactorIsALerpTowardTheColour) {
    const Color grey{0.5, 0.5, 0.5, 1};
    for (double f : {0.0, 0.25, 0.5, 1.0}) {
        Stage stage({32, 32});
        auto s = sprite(solidTexture(16, 16, grey), {24, 24}, {16, 16});
        s->color = {1, 0, 0, 1};
        s->colorBlendFactor = f;
        stage.scene->addChild(s);
        const auto p = probe(stage.draw(), 16, 16);
        const double r = (1 - f) * 0.5 + f * 1;
        const double gb = (1 - f) * 0.5;
        expectNear(p, static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(gb * 255)),
                   static_cast<int>(std::lround(gb * 255)), 4);
    }
}

TEST(OffscreenFrame, NormalCoversAndAdditiveAddsLight) {
    const Color background{0.4, 0.2, 0, 1};
    struct Case {
        BlendMode mode;
        int r, g;
    };
    // A green square at alpha 0.5 over dark orange.
    const Case cases[] = {{BlendMode::normal, 51, 153}, {BlendMode::additive, 102, 178}};
    for (const Case& c : cases) {
        Stage stage({32, 32}, background);
        auto s = sprite(solidTexture(16, 16, {0, 1, 0, 1}), {20, 20}, {16, 16});
        s->alpha = 0.5;
        s->blendMode = c.mode;
        stage.scene->addChild(s);
        const auto p = probe(stage.draw(), 16, 16);
        EXPECT_NEAR(p.r, c.r, 4);
        EXPECT_NEAR(p.g, c.g, 4);
    }
}

TEST(OffscreenFrame, PremultipliedEdgesShowNoDarkFringe) {
    // A white disc with soft edges over white: any pixel darker than white is a fringe.
    const TextureRef disc = test::makeTexture(20, 20, [](Canvas& c) {
        c.setFillColor(Color::white());
        c.fillEllipse({2, 2, 16, 16});
    });
    Stage stage({64, 64}, Color::white());
    for (double size : {13.0, 27.0, 50.0}) {
        auto s = sprite(disc, {size, size}, {32, 32});
        s->zRotation = size / 100;
        stage.scene->addChild(s);
    }
    const Bitmap frame = stage.draw();
    int darkest = 255;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) darkest = std::min<int>(darkest, frame.straightPixel(x, y).r);
    }
    EXPECT_GE(darkest, 250);
}

TEST(OffscreenFrame, EmptyTextureDrawsNothing) {
    Stage stage({16, 16});
    auto empty = std::make_shared<const Texture>(Bitmap(), 8, 8);
    stage.scene->addChild(sprite(empty, {16, 16}, {8, 8}));
    const Bitmap frame = stage.draw();
    expectNear(probe(frame, 8, 8), 0, 0, 0, 0);
    EXPECT_EQ(stage.target.lastStats().drawCalls, 0);
}

TEST(OffscreenFrame, SameFrameTwiceGivesTheSameBytes) {
    auto build = [] {
        auto stage = std::make_unique<Stage>(Size{96, 64}, Color{0.1, 0.1, 0.2, 1});
        const TextureRef disc = test::makeTexture(10, 10, [](Canvas& c) {
            c.setFillColor({1, 0.8, 0.2, 1});
            c.fillEllipse({0, 0, 10, 10});
        });
        for (int i = 0; i < 20; ++i) {
            auto s = sprite(disc, {12, 12}, {5.0 + i * 4.3, 10.0 + i * 2.1});
            s->zRotation = i * 0.3;
            s->blendMode = i % 3 == 0 ? BlendMode::additive : BlendMode::normal;
            s->colorBlendFactor = (i % 4) / 4.0;
            s->color = {0.2, 0.9, 1, 1};
            stage->scene->addChild(s);
        }
        stage->scene->addChild(std::make_shared<LabelNode>("SCORE 120", "AvenirNext-Heavy", 14, Color::white()));
        return stage;
    };
    const Bitmap a = build()->draw();
    const Bitmap b = build()->draw();
    ASSERT_EQ(a.byteCount(), b.byteCount());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.byteCount()));
}

// Drawings of one texture and blend go out together, those in between that they do not
// meet drawn before or after them; one that overlaps what was drawn before it stays after it.
TEST(Batching, DrawsOfOneTextureAndBlendGoOutTogetherUnlessTheirOrderShows) {
    const TextureRef a = solidTexture(4, 4, {1, 0, 0, 1});
    const TextureRef b = solidTexture(4, 4, {0, 1, 0, 1});
    struct Case {
        bool alternate;
        bool additiveEveryOther;
        bool apart;  // on a grid, none touching another; otherwise each overlaps the last
        int calls;
    };
    const Case cases[] = {{false, false, false, 1}, {true, false, false, 100}, {false, true, false, 100},
                          {true, false, true, 2},   {false, true, true, 2}};
    for (const Case& c : cases) {
        Stage stage({64, 64});
        for (int i = 0; i < 100; ++i) {
            const Point at = c.apart ? Point{3.0 + 6 * (i % 10), 3.0 + 6 * (i / 10)} : Point{10 + i * 0.4, 10 + i * 0.4};
            auto s = sprite(c.alternate && i % 2 ? b : a, {4, 4}, at);
            if (c.additiveEveryOther && i % 2) s->blendMode = BlendMode::additive;
            stage.scene->addChild(s);
        }
        stage.draw();
        EXPECT_EQ(stage.target.lastStats().drawCalls, c.calls) << c.alternate << c.additiveEveryOther << c.apart;
        EXPECT_EQ(stage.target.lastStats().quads, 100);
    }
}

TEST(Textures, UploadedOnceAndFreedWhenTheTextureIsGone) {
    Stage stage({32, 32});
    auto s = sprite(solidTexture(8, 8, {1, 1, 1, 1}), {8, 8}, {16, 16});
    stage.scene->addChild(s);
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 1);
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 0);
    EXPECT_EQ(stage.target.renderer().textureCount(), 1u);
    s->texture = solidTexture(8, 8, {1, 0, 0, 1});
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 1);
    EXPECT_EQ(stage.target.renderer().textureCount(), 1u);  // the first one's copy is freed
}

// A picture about to fade in is made a texture while it cannot be seen, so that its first
// visible frame uploads nothing; drawn at no opacity it costs no blend.
TEST(Textures, APictureAtNoOpacityIsUploadedAndNotDrawn) {
    Stage stage({32, 32});
    auto s = sprite(solidTexture(8, 8, {1, 1, 1, 1}), {8, 8}, {16, 16});
    s->alpha = 0;
    stage.scene->addChild(s);
    Bitmap frame = stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 1);
    EXPECT_EQ(stage.target.lastStats().quads, 0);
    expectNear(probe(frame, 16, 16), 0, 0, 0);
    s->alpha = 1;
    frame = stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 0);
    expectNear(probe(frame, 16, 16), 255, 255, 255);
}

// Beneath a held picture the window draws nothing and only makes the textures of what it will
// draw, as many as the frame's time allows (one at least): once they are all made, the first
// frame drawn uploads nothing.
TEST(Textures, PreparedTexturesAreMadeOverFramesAndNotMadeAgainWhenDrawn) {
    Stage stage({32, 32});
    for (int i = 0; i < 3; ++i) stage.scene->addChild(sprite(solidTexture(8, 8, {1, 1, 1, 1}), {8, 8}, {8.0 + 8 * i, 16}));
    SceneRenderer& renderer = stage.target.renderer();
    const double past = 0;  // the frame's time is out already
    for (int made = 1; made <= 3; ++made) {
        const RenderStats stats = renderer.prepare(*stage.scene, 1, nullptr, past);
        EXPECT_EQ(stats.textureUploads, 1) << made;
        EXPECT_EQ(stats.quads, 0) << made;
        EXPECT_EQ(stats.unprepared, made < 3) << made;
    }
    EXPECT_FALSE(renderer.prepare(*stage.scene, 1, nullptr, past).unprepared);
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 0);
    EXPECT_EQ(stage.target.lastStats().quads, 3);
}

// The room pictures kept for the rooms around the shown one hold megabytes each: a large
// picture not drawn for a while lets its GPU copy go, and is uploaded again when shown.
TEST(Textures, ALargePictureNotDrawnForAWhileLetsItsCopyGo) {
    Stage stage({32, 32});
    const TextureRef room = solidTexture(480, 288, {0.2, 0.3, 0.4, 1});  // 960 x 576 pixels
    const TextureRef small = solidTexture(8, 8, {1, 1, 1, 1});
    auto shown = sprite(room, {32, 32}, {16, 16});
    auto other = sprite(small, {8, 8}, {16, 16});
    stage.scene->addChild(shown);
    stage.scene->addChild(other);
    stage.draw();
    EXPECT_EQ(stage.target.renderer().textureCount(), 2u);
    shown->isHidden = true;
    other->isHidden = true;
    for (int i = 0; i < 200; ++i) stage.draw();
    EXPECT_EQ(stage.target.renderer().textureCount(), 2u);
    for (int i = 0; i < 200; ++i) stage.draw();
    EXPECT_EQ(stage.target.renderer().textureCount(), 1u) << "the small one stays";
    shown->isHidden = false;
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 1);
    EXPECT_EQ(stage.target.renderer().textureCount(), 2u);
}

// A run at a fast clock passes several rooms in the time a picture is kept for: of the
// large copies not drawn lately only about a room's worth stays, the last shown.
TEST(Textures, TheLargeCopiesNotDrawnLatelyKeepAboutOneRoomPicture) {
    Stage stage({32, 32});
    std::vector<TextureRef> rooms;
    std::vector<std::shared_ptr<SpriteNode>> sprites;
    for (int i = 0; i < 3; ++i) {
        rooms.push_back(solidTexture(960, 576, {0.1 * i, 0.3, 0.4, 1}));  // a room picture's pixels
        sprites.push_back(sprite(rooms.back(), {32, 32}, {16, 16}));
        sprites.back()->isHidden = true;
        stage.scene->addChild(sprites.back());
    }
    for (int i = 0; i < 3; ++i) {
        for (auto& s : sprites) s->isHidden = true;
        sprites[static_cast<std::size_t>(i)]->isHidden = false;
        stage.draw();
    }
    EXPECT_EQ(stage.target.renderer().textureCount(), 3u) << "those just left stay a moment";
    sprites[2]->isHidden = true;
    for (int i = 0; i < 40; ++i) stage.draw();
    EXPECT_EQ(stage.target.renderer().textureCount(), 1u);
    sprites[2]->isHidden = false;
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 0) << "the last room shown is kept";
    sprites[2]->isHidden = true;
    sprites[0]->isHidden = false;
    stage.draw();
    EXPECT_EQ(stage.target.lastStats().textureUploads, 1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The interface over a paused run: the overlay's sprites blend over the scene in one frame,
// and the overlay's own background is never drawn.
TEST(OffscreenFrame, OverlaySceneDrawsOverTheSceneInTheSameFrame) {
    test::Stage stage({64, 32}, {0, 0, 1, 1});
    auto red = test::colourSprite({1, 0, 0, 1}, {32, 32}, {0, 0});
    red->anchorPoint = {0, 0};
    stage.scene->addChild(red);
    Scene overlay({64, 32});
    overlay.backgroundColor = Color::white();
    auto veil = test::colourSprite({0, 1, 0, 0.5}, {64, 16}, {0, 16});
    veil->anchorPoint = {0, 0};
    overlay.addChild(veil);

    const Bitmap alone = stage.draw();
    const Bitmap both = stage.target.render(*stage.scene, 1, &overlay);
    const struct {
        int x, y;
        int r, g, b;    // with the overlay
        int r0, g0, b0;  // without
    } cases[] = {
        {8, 4, 255, 0, 0, 255, 0, 0},      // red, below the veil
        {40, 4, 0, 0, 255, 0, 0, 255},     // background, below the veil
        {8, 24, 128, 128, 0, 255, 0, 0},   // red under half green
        {40, 24, 0, 128, 128, 0, 0, 255},  // background under half green
    };
    for (const auto& c : cases) {
        const auto p = test::probe(both, c.x, c.y);
        EXPECT_NEAR(p.r, c.r, 3) << c.x << "," << c.y;
        EXPECT_NEAR(p.g, c.g, 3) << c.x << "," << c.y;
        EXPECT_NEAR(p.b, c.b, 3) << c.x << "," << c.y;
        const auto q = test::probe(alone, c.x, c.y);
        EXPECT_NEAR(q.r, c.r0, 3) << c.x << "," << c.y;
        EXPECT_NEAR(q.g, c.g0, 3) << c.x << "," << c.y;
        EXPECT_NEAR(q.b, c.b0, 3) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A door-like picture: bars along one side and an arrow away from them, unlike itself when turned.
TextureRef arrowTexture() {
    return test::makeTexture(32, 32, [](Canvas& c) {
        c.setFillColor({0.1, 0.9, 1, 1});
        c.fillRect({4, 2, 24, 5});
        c.setFillColor({1, 0.2, 0.8, 1});
        Path arrow;
        arrow.moveTo({16, 9});
        arrow.lineTo({27, 22});
        arrow.lineTo({20, 22});
        arrow.lineTo({20, 30});
        arrow.lineTo({12, 30});
        arrow.lineTo({12, 22});
        arrow.lineTo({5, 22});
        arrow.close();
        c.fill(arrow);
    });
}

// The same picture drawn by the canvas (Cairo, y up like the scene), turned by `radians`
// counter-clockwise about the frame's centre.
Bitmap cairoReference(const TextureRef& t, int side, double picture, double radians) {
    auto canvas = Canvas::create(side, side);
    canvas->setFillColor(Color::black());
    canvas->fillRect({0, 0, double(side), double(side)});
    canvas->translate(side / 2.0, side / 2.0);
    canvas->rotate(radians);
    canvas->drawBitmap(t->bitmap(), {-picture / 2, -picture / 2, picture, picture});
    return std::move(*canvas).takeBitmap();
}

double meanDifference(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.straightPixel(x, y), q = b.straightPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Side doors are quarter-turned sprites: the offscreen (software) renderer must turn them as
// the canvas does, and filter them rather than pick the nearest texel.
TEST(OffscreenFrame, TurnedSpritesMatchTheCanvas) {
    const TextureRef t = arrowTexture();
    for (const double radians : {M_PI / 2, -M_PI / 2, 0.5, M_PI, 0.0}) {
        Stage stage({96, 96});
        auto s = sprite(t, {64, 64}, {48, 48});
        s->zRotation = radians;
        stage.scene->addChild(s);
        const Bitmap frame = stage.draw();
        const Bitmap reference = cairoReference(t, 96, 64, radians);
        EXPECT_LT(meanDifference(frame, reference), 6.0) << radians;
        // Straight turned copies without filtering differ far more than that.
        const Bitmap unturned = cairoReference(t, 96, 64, 0);
        if (std::abs(std::sin(radians)) > 0.4) EXPECT_GT(meanDifference(unturned, reference), 10.0) << radians;
    }
}

}  // namespace
}  // namespace qv
