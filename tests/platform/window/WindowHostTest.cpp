#include <dlfcn.h>

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "XvfbDisplay.h"
#include "platform/dispatch/MainQueue.h"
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
    static std::optional<WindowHost> open(bool openGL = true) {
        WindowOptions o;
        o.width = 160;
        o.height = 120;
        o.preferOpenGL = openGL;
        std::string error;
        auto host = WindowHost::create(o, &error);
        if (!host) ADD_FAILURE() << error;
        return host;
    }
    static test::XvfbDisplay* xvfb_;
};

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

}  // namespace
}  // namespace qv
