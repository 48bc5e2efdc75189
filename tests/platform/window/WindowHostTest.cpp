#include <dlfcn.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>

#include <SDL.h>
#include <gtest/gtest.h>

#include "XvfbDisplay.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/scene/LabelNode.h"
#include "platform/scene/SceneFixtures.h"
#include "platform/window/WindowHost.h"

namespace qv {
namespace {

// One X server for the whole program: starting one per test would cost more than the tests.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Mesa's GL driver is loaded and unloaded with each window; kept loaded, whatever it
        // holds on to stays attributed to it for the leak checker of sanitised builds.
        dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
        xvfb_ = new test::XvfbDisplay();
        if (xvfb_->display()) {
            setenv("DISPLAY", xvfb_->display()->c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        if (!xvfb_->display()) GTEST_SKIP() << "window tests need Xvfb: " << xvfb_->whyNot();
    }
    static std::optional<WindowHost> open(bool openGL = true, int width = 160, int height = 120,
                                          BackgroundWorker* worker = nullptr) {
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.preferOpenGL = openGL;
        o.worker = worker;
        std::string error;
        auto host = WindowHost::create(o, &error);
        if (!host) ADD_FAILURE() << error;
        return host;
    }
    // An OpenGL window showing `scene`.
    static std::optional<WindowHost> openShowing(Scene& scene, int width, int height,
                                                 BackgroundWorker* worker = nullptr) {
        auto host = open(true, width, height, worker);
        if (host) host->present(scene);
        return host;
    }
    // What a window opened now draws of the scene `show` makes: the pixels that a window
    // which has drawn other things before must give.
    static std::optional<Bitmap> freshDrawing(const std::function<void(Scene&)>& show, int width, int height) {
        Scene fresh;
        auto window = openShowing(fresh, width, height);
        if (!window) return std::nullopt;
        show(fresh);
        return window->drawAndRead(fresh);
    }
    static test::XvfbDisplay* xvfb_;
};

// How many pixels of two pictures differ by more than `tolerance` in a channel.
long long differingPixels(const Bitmap& a, const Bitmap& b, int tolerance) {
    long long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.straightPixel(x, y), q = b.straightPixel(x, y);
            n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance;
        }
    }
    return n;
}

TextureRef discTexture() {
    return test::makeTexture(20, 20, [](Canvas& c) {
        c.setFillColor({1, 1, 1, 0.8});
        c.fillEllipse({2, 2, 16, 16});
    });
}

test::XvfbDisplay* WindowTest::xvfb_ = nullptr;

// Counts its frames.
class CountingScene : public Scene {
public:
    int updates = 0;
    int moves = 0;
    double lastTime = 0;

protected:
    void update(double t) override {
        ++updates;
        lastTime = t;
    }
    void didMoveToView() override { ++moves; }
};

TEST_F(WindowTest, OpensWithOpenGLAndRunsOneUpdatePerFrameWithTheQueueDrained) {
    auto opened = open();
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    EXPECT_EQ(host.rendererName(), "opengl");
    CountingScene scene;
    host.present(scene);
    EXPECT_EQ(scene.moves, 1);
    EXPECT_EQ(scene.size().width, 160);
    MainQueue queue;
    int tasks = 0;
    queue.post([&] { ++tasks; });
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(host.runFrame(scene, &queue));
    EXPECT_EQ(scene.updates, 6);
    EXPECT_EQ(tasks, 1);
    ASSERT_EQ(host.frameTimings().size(), 6u);
    // Paced at about 60 a second, never much faster. One frame late on a busy machine may be
    // followed by a short one that keeps the pace, so the frames are judged together.
    double periods = 0;
    for (std::size_t i = 1; i < host.frameTimings().size(); ++i) periods += host.frameTimings()[i].period;
    EXPECT_GT(periods, 5 * 0.012);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoop) {
    auto opened = open();
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    CountingScene scene;
    host.present(scene);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int seen = 0;
    host.setEventHandler([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    host.run(scene, nullptr);
    EXPECT_TRUE(host.isClosed());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(scene.updates, 0);
    EXPECT_FALSE(host.runFrame(scene, nullptr));
}

// The same pictures as offscreen, now through OpenGL's premultiplied blending.
TEST_F(WindowTest, OpenGLBlendsPremultipliedWithoutFringesAndLerpsColour) {
    for (bool openGL : {true, false}) {
        auto opened = open(openGL);
        ASSERT_TRUE(opened);
        WindowHost& host = *opened;
        Scene scene;
        host.present(scene);
        scene.backgroundColor = Color::white();
        const TextureRef disc = test::makeTexture(20, 20, [](Canvas& c) {
            c.setFillColor(Color::white());
            c.fillEllipse({2, 2, 16, 16});
        });
        for (double size : {13.0, 27.0, 50.0}) {
            auto s = test::sprite(disc, {size, size}, {40, 60});
            s->zRotation = size / 100;
            scene.addChild(s);
        }
        auto grey = test::sprite(test::solidTexture(16, 16, {0.5, 0.5, 0.5, 1}), {30, 30}, {120, 60});
        grey->color = {1, 0, 0, 1};
        grey->colorBlendFactor = 0.5;
        scene.addChild(grey);
        const auto frame = host.drawAndRead(scene);
        ASSERT_TRUE(frame);
        EXPECT_EQ(host.rendererName() == "opengl", openGL);
        int darkest = 255;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 80; ++x) darkest = std::min<int>(darkest, frame->straightPixel(x, y).r);
        }
        EXPECT_GE(darkest, 250) << host.rendererName();
        const auto p = frame->straightPixel(120, 60);
        EXPECT_NEAR(p.r, 191, 4) << host.rendererName();
        EXPECT_NEAR(p.g, 64, 4);
    }
}

// The interface over the game: the overlay runs its frame after the scene's, follows the
// window's size and is drawn over the scene in the same picture.
TEST_F(WindowTest, AnOverlaySceneRunsAndDrawsOverTheScene) {
    auto opened = open();
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    CountingScene scene, overlay;
    scene.backgroundColor = Color::white();
    overlay.backgroundColor = {0, 0, 1, 1};  // never drawn
    auto veil = test::colourSprite({1, 0, 0, 1}, {80, 120}, {0, 0});
    veil->anchorPoint = {0, 0};
    overlay.addChild(veil);
    host.present(scene);
    host.present(overlay);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(host.runFrame(scene, nullptr, &overlay));
    EXPECT_EQ(scene.updates, 3);
    EXPECT_EQ(overlay.updates, 3);
    const auto frame = host.drawAndRead(scene, &overlay);
    ASSERT_TRUE(frame);
    const double s = host.pixelScale();
    const auto left = frame->straightPixel(int(20 * s), int(60 * s));
    const auto right = frame->straightPixel(int(140 * s), int(60 * s));
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(right.r, 255);
    EXPECT_EQ(right.g, 255);
    EXPECT_EQ(right.b, 255);
}

// A scene that says when it is at rest.
class RestingScene : public Scene {
public:
    bool atRest = true;
    bool ending = false;
    bool unchangedByLastFrame() const override { return atRest; }
    bool leftSoon() const override { return ending; }
};

TEST_F(WindowTest, ScenesAtRestLeaveTheWindowsPictureAndAnythingNewIsDrawn) {
    auto opened = open();
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    RestingScene scene, overlay;
    scene.addChild(test::colourSprite({1, 0, 0, 1}, {40, 40}, {50, 50}));
    host.present(scene);
    const auto drew = [&](Scene* over) {
        EXPECT_TRUE(host.runFrame(scene, nullptr, over));
        return host.lastRenderStats().quads > 0;
    };
    EXPECT_TRUE(drew(nullptr)) << "the first frame of a scene presented";
    EXPECT_FALSE(drew(nullptr)) << "at rest";
    EXPECT_FALSE(drew(nullptr)) << "still at rest";
    scene.atRest = false;
    EXPECT_TRUE(drew(nullptr)) << "changed";
    scene.atRest = true;
    EXPECT_FALSE(drew(nullptr)) << "at rest again";
    host.present(overlay);
    EXPECT_TRUE(drew(&overlay)) << "an overlay presented";
    EXPECT_FALSE(drew(&overlay)) << "both at rest";
    overlay.atRest = false;
    EXPECT_TRUE(drew(&overlay)) << "the overlay changed";
    overlay.atRest = true;
    EXPECT_TRUE(drew(nullptr)) << "the overlay gone";
    SDL_SetWindowSize(SDL_GetWindowFromID(host.windowId()), 200, 150);
    for (int i = 0; i < 20 && host.viewSize().width != 200; ++i) SDL_PumpEvents();
    bool drawnAfterResize = false;
    for (int i = 0; i < 5; ++i) drawnAfterResize |= drew(nullptr);
    EXPECT_TRUE(drawnAfterResize) << "resized";
}

// Leaving a run from its menu, the picture held is what the window shows: the menu as it was
// last drawn, even when the click's frame has changed it before the picture is taken, and never
// a picture of a menu the window no longer shows. The menu comes to rest either moving over
// the still run (drawn every frame) or in the frame the run stops; with OpenGL and with SDL's
// software renderer.
TEST_F(WindowTest, APictureHeldIsWhatTheWindowShows) {
    const Color shown{0, 1, 0, 1}, pressed{0, 0, 1, 1};
    struct Case {
        bool openGL, runStopsLast;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(c.openGL ? "OpenGL" : "software");
        SCOPED_TRACE(c.runStopsLast ? "the run stops as the menu rests" : "the menu moves over the still run");
        auto opened = open(c.openGL);
        ASSERT_TRUE(opened);
        WindowHost& host = *opened;
        const double s = host.pixelScale();
        RestingScene run, menu;
        run.backgroundColor = Color::white();
        auto button = test::colourSprite({1, 0, 0, 1}, {80, 120}, {0, 0});
        button->anchorPoint = {0, 0};
        menu.addChild(button);
        host.present(run);
        host.present(menu);
        const auto heldLeftHalf = [&] {
            const auto frame = host.drawAndRead(run, &menu);
            host.heldPicture().release();
            return frame ? frame->straightPixel(int(20 * s), int(60 * s)) : Bitmap::Rgba{};
        };
        ASSERT_TRUE(host.runFrame(run, nullptr, &menu));
        button->color = shown;
        run.atRest = !c.runStopsLast;
        menu.atRest = false;
        ASSERT_TRUE(host.runFrame(run, nullptr, &menu));
        run.atRest = menu.atRest = true;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.runFrame(run, nullptr, &menu));

        button->color = pressed;
        ASSERT_TRUE(host.heldPicture().hold(run, s, &menu));
        const Bitmap::Rgba was = heldLeftHalf();
        EXPECT_EQ(int(was.g), 255) << "the menu as shown";
        EXPECT_EQ(int(was.b), 0);

        // The menu goes: the window shows the run alone, and so does a picture held then.
        run.atRest = false;
        ASSERT_TRUE(host.runFrame(run, nullptr, nullptr));
        run.atRest = true;
        ASSERT_TRUE(host.runFrame(run, nullptr, nullptr));
        ASSERT_TRUE(host.heldPicture().hold(run, s));
        const Bitmap::Rgba alone = heldLeftHalf();
        EXPECT_EQ(int(alone.r), 255) << "the run alone";
        EXPECT_EQ(int(alone.g), 255);
        EXPECT_EQ(int(alone.b), 255);

        // A run whose end is decided moves on: a picture held after a step not yet shown is
        // the run as the window last showed it.
        auto mover = test::colourSprite(shown, {80, 120}, {0, 0});
        mover->anchorPoint = {0, 0};
        run.addChild(mover);
        run.atRest = false;
        run.ending = true;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.runFrame(run, nullptr, nullptr));
        mover->color = pressed;
        ASSERT_TRUE(host.heldPicture().hold(run, s));
        const Bitmap::Rgba ended = heldLeftHalf();
        if (c.openGL) {
            EXPECT_EQ(int(ended.g), 255) << "the run as shown";
            EXPECT_EQ(int(ended.b), 0);
        }
        run.ending = false;
    }
}

// A game's frame: a translucent backdrop over the whole window, things on it, the room's
// opaque picture over most of it, things on the room. What the room covers is not drawn, and
// the frame is the same as when everything is drawn whole. The background is filled only
// around the room, over whatever the window showed before.
TEST_F(WindowTest, WhatAnOpaquePictureCoversIsNotDrawnAndTheFrameIsTheSame) {
    Scene scene;
    auto opened = openShowing(scene, 640, 400);
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    const Size window = scene.size();
    const TextureRef backdrop = test::makeTexture(64, 40, [](Canvas& c) {
        c.setFillColor({0.2, 0.1, 0.5, 0.7});
        c.fillRect({0, 0, 64, 40});
        c.setFillColor({1, 0.8, 0.2, 0.5});
        c.fillEllipse({10, 5, 30, 30});
    });
    const TextureRef room = test::makeTexture(300, 180, [](Canvas& c) {
        c.setFillColor({0.1, 0.3, 0.2, 1});
        c.fillRect({0, 0, 300, 180});
        c.setFillColor({0.9, 0.9, 0.6, 1});
        for (int i = 0; i < 10; ++i) c.fillRect({i * 30.0, i * 17.0, 13, 9});
    });
    const TextureRef disc = discTexture();
    auto back = test::sprite(backdrop, {window.width, window.height}, {window.width / 2, window.height / 2});
    back->alpha = 0.9;
    scene.addChild(back);
    auto under = test::sprite(disc, {60, 60}, {300, 200});  // under the room: hidden
    scene.addChild(under);
    auto roomSprite = test::sprite(room, {600, 360}, {window.width / 2 + 3.4, window.height / 2 - 1.7});
    scene.addChild(roomSprite);
    for (int i = 0; i < 12; ++i) {
        auto s = test::sprite(disc, {40, 40}, {20.0 + i * 53, 30.0 + i * 29});
        s->zRotation = i * 0.3;
        scene.addChild(s);
    }
    const struct {
        const char* what;
        double roomAlpha;
        double roomRotation;
        bool hides;
    } cases[] = {
        {"opaque", 1, 0, true},
        {"alpha a hair below 1 (the same pixels, blended)", 0.999, 0, false},
        {"turned", 1, 0.01, false},
    };
    std::optional<Bitmap> whole;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Color background = scene.backgroundColor;
        scene.backgroundColor = {1, 0, 1, 1};
        roomSprite->alpha = 0.5;
        ASSERT_TRUE(host.drawAndRead(scene));
        scene.backgroundColor = background;
        roomSprite->alpha = c.roomAlpha;
        roomSprite->zRotation = c.roomRotation;
        const auto frame = host.drawAndRead(scene);
        ASSERT_TRUE(frame);
        const RenderStats stats = host.lastRenderStats();
        if (c.hides) {
            EXPECT_GT(stats.pixelsHidden, 0.95 * 600 * 360) << "the backdrop under the room";
        } else {
            EXPECT_EQ(stats.pixelsHidden, 0);
        }
        if (c.roomRotation != 0) continue;
        if (!whole) {
            whole = frame;
            continue;
        }
        ASSERT_EQ(frame->height(), whole->height());
        EXPECT_EQ(differingPixels(*frame, *whole, 0), 0);
    }
}

// A room picture is made finer than the window shows it; drawn from its copy at the size shown,
// once there is one, every frame gives the pixels the picture itself gave on the pixel grid. Off
// the grid (a shaking view) it is moved to the nearest whole pixels. The copy is the same
// whether it is resampled on a worker or on the main thread.
TEST_F(WindowTest, APictureDrawnSmallerFromItsCopyAtThatSizeGivesTheSamePixels) {
    const auto check = [&](BackgroundWorker* worker) {
        Scene scene;
        auto opened = openShowing(scene, 640, 400, worker);
        ASSERT_TRUE(opened);
        WindowHost& host = *opened;
        const Size window = scene.size();
        scene.addChild(test::sprite(discTexture(), {40, 40}, {100, 100}));

        const struct {
            const char* what;
            double dx, dy;
        } cases[] = {
            {"on the pixel grid", 0, 0},
            {"off the grid", 0.4, -0.3},
            {"off the grid, nearer the next pixel", -0.7, 0.6},
        };
        std::optional<Bitmap> onGrid;  // the picture itself, on the grid
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // 900 x 540 pixels shown at 600 x 360: filtered, most pixels mix two texels.
            const TextureRef room = test::makeTexture(450, 270, [](Canvas& canvas) {
                canvas.setFillColor({0.1, 0.3, 0.2, 1});
                canvas.fillRect({0, 0, 450, 270});
                canvas.setFillColor({0.9, 0.8, 0.6, 1});
                for (int i = 0; i < 90; ++i) canvas.fillRect({i * 5.0, 0, 1.5, 270});
                for (int i = 0; i < 20; ++i) canvas.fillEllipse({i * 21.0, i * 12.5, 18, 14});
            });
            auto roomSprite = test::sprite(room, {600, 360}, {window.width / 2 + c.dx, window.height / 2 + c.dy});
            scene.insertChild(roomSprite, 0);
            // The picture's own first frames, then its copy's.
            std::optional<Bitmap> last;
            int resampled = 0;
            for (int frame = 0; frame < 8; ++frame) {
                last = host.drawAndRead(scene);
                ASSERT_TRUE(last);
                if (frame > 0) resampled += host.lastRenderStats().textureUploads;
                if (!onGrid) onGrid = last;
                if (worker) worker->waitIdle();
            }
            const double ox = std::round(c.dx), oy = std::round(c.dy);
            if (ox == 0 && oy == 0) {
                EXPECT_EQ(differingPixels(*last, *onGrid, 2), 0);
            } else {
                // One pixel over: the picture on the grid, moved (but for the disc, which stays).
                long long n = 0;
                for (int y = 40; y < 360; ++y) {
                    for (int x = 40; x < 600; ++x) {
                        if (std::abs(x - 100) < 30 && std::abs(y - 300) < 30) continue;
                        const auto p = last->straightPixel(x + int(ox), y - int(oy)), q = onGrid->straightPixel(x, y);
                        n += std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2;
                    }
                }
                EXPECT_EQ(n, 0);
            }
            EXPECT_EQ(resampled, 1) << "the copy at the size shown is made once";
            roomSprite->removeFromParent();
        }
    };
    {
        SCOPED_TRACE("resampled on the main thread");
        check(nullptr);
    }
    BackgroundWorker worker;
    SCOPED_TRACE("resampled on a worker");
    check(&worker);
}

// Small pictures, their silhouettes and labels are drawn from shared pages. Pictures and labels
// that come and go at random, their places on the pages freed and taken again, give every frame
// the pixels that a window drawing them for the first time gives.
TEST_F(WindowTest, PicturesAndLabelsComingAndGoingDrawAsAFreshWindowDrawsThem) {
    struct Thing {
        int seed;
        bool label;
        double x, y, size;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Thing> things;
    std::map<int, TextureRef> textures;  // of the pictures shown: one gone is let go
    int nextSeed = 0;
    const auto textureOf = [&](int seed) {
        auto& t = textures[seed];
        if (!t) {
            const double w = 4 + seed % 37, h = 3 + seed * 7 % 29;
            t = test::makeTexture(w, h, [&](Canvas& c) {
                c.setFillColor({0.2 + seed % 5 * 0.15, 0.9 - seed % 7 * 0.1, 0.4, 0.6 + seed % 3 * 0.2});
                c.fillEllipse({0, 0, w, h});
                c.setFillColor({1, 1, 1, 1});
                c.fillRect({w / 3, h / 3, w / 4, h / 5});
            });
        }
        return t;
    };
    const auto show = [&](Scene& scene) {
        scene.removeAllChildren();
        for (const Thing& t : things) {
            if (t.label) {
                auto label = std::make_shared<LabelNode>("L" + std::to_string(t.seed * 7919 % 100000), "Menlo-Bold",
                                                         8 + t.seed % 9, Color{1, 0.9, 0.5, 1});
                label->position = {t.x, t.y};
                scene.addChild(label);
            } else {
                const TextureRef texture = textureOf(t.seed);
                auto sprite = test::sprite(texture, {texture->width() * t.size, texture->height() * t.size}, {t.x, t.y});
                // Tinted toward a colour (drawn with its silhouette) or added, now and then.
                sprite->colorBlendFactor = t.seed % 3 == 0 ? 0.25 * (1 + t.seed % 4) : 0;
                sprite->color = {0.3, 0.8, 1, 0.9};
                if (t.seed % 5 == 0) sprite->blendMode = BlendMode::additive;
                scene.addChild(sprite);
            }
        }
    };
    Scene scene;
    auto opened = openShowing(scene, 320, 200);
    ASSERT_TRUE(opened);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::erase_if(things, [&](const Thing&) { return unit(random) < 0.4; });
        while (things.size() < 40) {
            things.push_back({nextSeed++, unit(random) < 0.4, unit(random) * 320, unit(random) * 200, 0.5 + unit(random) * 1.5});
        }
        std::erase_if(textures, [&](const auto& entry) {
            return std::none_of(things.begin(), things.end(), [&](const Thing& t) { return !t.label && t.seed == entry.first; });
        });
        show(scene);
        // A frame to let go of what is gone, then the one compared.
        ASSERT_TRUE(opened->drawAndRead(scene));
        const auto frame = opened->drawAndRead(scene);
        ASSERT_TRUE(frame);
        const auto whole = freshDrawing(show, 320, 200);
        ASSERT_TRUE(whole);
        ASSERT_EQ(frame->height(), whole->height());
        // Filtered at another place on a page, a texel's weights may round the other way.
        EXPECT_EQ(differingPixels(*frame, *whole, 1), 0);
        EXPECT_LT(differingPixels(*frame, *whole, 0), 40);
    }
}

// Large pictures have textures of their own. One that is gone leaves its texture, for a frame
// or two, to the next picture of its size, and an opaque one kept but not drawn (a room left)
// gives its texture up to one of its size: pictures replaced at random by others of the same
// few sizes, opaque or see-through, new or shown again, give every frame the pixels a fresh
// window gives.
TEST_F(WindowTest, LargePicturesReplacedByOthersOfTheirSizeDrawAsAFreshWindowDrawsThem) {
    struct Thing {
        TextureRef texture;
        double x, y, scale;
    };
    // Points, at 2 pixels a point: 260 x 260 pixels and more, too large for the atlas's pages.
    const Size sizes[] = {{130, 130}, {160, 130}, {200, 140}};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    int nextSeed = 0;
    const auto picture = [&] {
        const int seed = nextSeed++;
        const Size size = sizes[seed % 3];
        const bool opaque = seed % 2 == 0;
        return test::makeTexture(size.width, size.height, [&](Canvas& c) {
            c.setFillColor({0.1 + seed % 7 * 0.12, 0.8 - seed % 5 * 0.15, 0.3 + seed % 3 * 0.2, opaque ? 1 : 0.5});
            c.fillRect({0, 0, size.width, size.height});
            c.setFillColor({1, 1, 1, 1});
            c.fillEllipse({seed % 11 * 9.0, seed % 13 * 6.0, 30, 24});
        });
    };
    std::vector<Thing> things;
    // Pictures no longer shown but kept, the oldest let go beyond a few.
    std::vector<TextureRef> behind;
    const auto show = [&](Scene& scene) {
        scene.removeAllChildren();
        for (const Thing& t : things) {
            scene.addChild(test::sprite(t.texture, {t.texture->width() * t.scale, t.texture->height() * t.scale}, {t.x, t.y}));
        }
    };
    Scene scene;
    auto opened = openShowing(scene, 320, 200);
    ASSERT_TRUE(opened);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        // Those that go are let go, or kept out of sight, before the frame that shows their
        // successors.
        std::erase_if(things, [&](const Thing& t) {
            if (unit(random) >= 0.5) return false;
            if (unit(random) < 0.5) behind.push_back(t.texture);
            return true;
        });
        while (behind.size() > 4) behind.erase(behind.begin());
        while (things.size() < 5) {
            TextureRef texture;
            if (!behind.empty() && unit(random) < 0.4) {
                const auto back = behind.begin() + static_cast<std::ptrdiff_t>(random() % behind.size());
                texture = *back;
                behind.erase(back);
            } else {
                texture = picture();
            }
            things.push_back({texture, unit(random) * 320, unit(random) * 200, 0.4 + unit(random)});
        }
        show(scene);
        const auto frame = opened->drawAndRead(scene);
        ASSERT_TRUE(frame);
        const auto whole = freshDrawing(show, 320, 200);
        ASSERT_TRUE(whole);
        ASSERT_EQ(frame->height(), whole->height());
        EXPECT_EQ(differingPixels(*frame, *whole, 0), 0);
    }
}

TEST_F(WindowTest, TheCursorIsTheArrowUntilTheGameAsksForTheCrosshair) {
    auto opened = open();
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    EXPECT_EQ(host.cursor(), Cursor::arrow);
    for (Cursor c : {Cursor::crosshair, Cursor::crosshair, Cursor::arrow, Cursor::crosshair}) {
        host.setCursor(c);
        EXPECT_EQ(host.cursor(), c);
    }
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    host.setCursor(Cursor::arrow);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

// Desktop full screen (F11, Alt+Return): no change of display mode, and back to a window.
TEST_F(WindowTest, FullScreenIsTheDesktopsAndTogglesBack) {
    auto opened = open();
    ASSERT_TRUE(opened);
    WindowHost& host = *opened;
    EXPECT_FALSE(host.isFullScreen());
    for (bool wanted : {true, true, false, true, false}) {
        EXPECT_TRUE(host.setFullScreen(wanted));
        EXPECT_EQ(host.isFullScreen(), wanted);
        const Uint32 flags = SDL_GetWindowFlags(SDL_GetWindowFromID(host.windowId()));
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, wanted);
    }
    MainQueue queue;
    CountingScene scene;
    host.present(scene);
    EXPECT_TRUE(host.runFrame(scene, &queue));
}

}  // namespace
}  // namespace qv
