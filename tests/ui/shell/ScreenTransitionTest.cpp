#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "../../app/AppModelFixture.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/OffscreenTarget.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Animation.h"
#include "platform/ui/InterfaceScene.h"
#include "platform/ui/UiHost.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/RunCommands.h"
#include "ui/shell/ScreenContent.h"
#include "ui/shell/ScreenStage.h"
#include "ui/shell/ScreenSwitcher.h"

namespace qv::ui {
namespace {

using Screen = AppModel::Screen;

constexpr double kWidth = 640, kHeight = 400;
constexpr double kFrame = 1.0 / 60;
// Pictures drawn twice differ by the rounding of an 8-bit blend at most.
constexpr int kTolerance = 2;

// One frame as the window showed it, and beneath the held picture the window's own drawing
// of the moment (the incoming screen, drawn whole).
struct Shot {
    double heldOpacity = 0;  // 0: no picture held
    Bitmap shown;
    Bitmap incoming;
    bool gameReady = false;  // a run's game screen shows its first picture
    bool interfaceReady = false;  // the interface shows the screen it was given, painted whole
};

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }

// A window shows colour; what its renderer leaves in the alpha channel is not seen.
std::uint32_t seenColour(const Bitmap& b, int x, int y) {
    const Bitmap::Rgba c = b.straightPixel(x, y);
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

// The largest difference, over every pixel and channel, between `shown` and
// a × `held` + (1 − a) × `incoming`; where it is, in `where`. Window frames are compared by
// the colour they show, interface pictures by their premultiplied pixels.
int blendError(const Bitmap& shown, const Bitmap& held, const Bitmap& incoming, double a, std::string* where,
               bool windowFrames = true) {
    auto at = [windowFrames](const Bitmap& b, int x, int y) { return windowFrames ? seenColour(b, x, y) : b.pixel(x, y); };
    int worst = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const std::uint32_t s = at(shown, x, y), h = at(held, x, y), n = at(incoming, x, y);
            // Where SDL's software renderer left a frame a step short of opaque (under a
            // blended sprite), its 8-bit blending of the two is a step further off.
            const bool opaque = !windowFrames || (shown.pixel(x, y) >> 24 == 255 && incoming.pixel(x, y) >> 24 == 255 &&
                                                  held.pixel(x, y) >> 24 == 255);
            for (int shift : {0, 8, 16}) {
                const double expected = a * channel(h, shift) + (1 - a) * channel(n, shift);
                const int error = static_cast<int>(std::abs(channel(s, shift) - expected) + 0.5) - (opaque ? 0 : 1);
                if (error > worst) {
                    worst = error;
                    if (where) *where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    return worst;
}

bool allBlack(const Bitmap& b) {
    for (int y = 0; y < b.height(); y += 8) {
        for (int x = 0; x < b.width(); x += 8) {
            if ((b.pixel(x, y) & 0xffffff) != 0) return false;
        }
    }
    return true;
}

// The timing of one change: held whole until the incoming screen is ready; faded over its
// time from when its first frame was shown, so that a long first frame (a run's, on a busy
// machine) does not eat the fade; a second change while held fades once, from the first
// screen; a screen that never gets ready is shown after a while all the same.
TEST(ScreenTransitionTiming, HoldThenFade) {
    ScreenTransition t;
    int holds = 0;
    auto hold = [&holds] { return ++holds, true; };
    EXPECT_EQ(t.frame(0, true), 0) << "nothing held";
    t.screenChanging(hold);
    t.screenChanging(hold);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(t.frame(0.1, false), 1);
    EXPECT_TRUE(t.holding());
    const double first = t.frame(0.2, true);
    EXPECT_GT(first, 0.95);
    EXPECT_FALSE(t.holding());
    t.frameShown(0.7);  // that frame took half a second
    const double second = t.frame(0.72, true);
    EXPECT_LT(second, first);
    EXPECT_GT(second, 0.9);
    EXPECT_EQ(t.frame(0.7 + ScreenTransition::kFadeSeconds, true), 0);
    EXPECT_FALSE(t.active());

    // Held again mid-fade: the picture on view is held anew.
    t.screenChanging(hold);
    t.frame(1, true);
    t.frameShown(1);
    t.screenChanging(hold);
    EXPECT_EQ(holds, 3);
    EXPECT_TRUE(t.holding());
    for (int i = 0; i < ScreenTransition::kMostFramesHeld; ++i) ASSERT_EQ(t.frame(2 + i / 60.0, false), 1) << i;
    EXPECT_LT(t.frame(3, false), 1) << "shown all the same";

    // The window's first picture: held until its screen is ready, then gone at once; a change
    // of screen meanwhile fades from it.
    ScreenTransition start;
    start.firstPictureHeld();
    EXPECT_EQ(start.frame(0, false), 1);
    EXPECT_EQ(start.frame(0.1, true), 0);
    EXPECT_FALSE(start.active());
    start.firstPictureHeld();
    start.screenChanging(hold);
    EXPECT_GT(start.frame(0.2, true), 0.9);
    EXPECT_TRUE(start.active()) << "fading";

    // A picture that cannot be held: the change shows at once.
    ScreenTransition u;
    u.screenChanging([] { return false; });
    EXPECT_FALSE(u.active());
}

// As a window runs its frames: each begins just after the one before was shown (the wait for
// the display is in the showing). The k-th frame of the fade shows it k frames on, the first
// two included.
TEST(ScreenTransitionTiming, EveryFrameOfTheFadeMovesOn) {
    ScreenTransition t;
    t.screenChanging([] { return true; });
    double shown = 0;
    int k = 1;
    for (;; ++k) {
        const double opacity = t.frame(shown + 0.001, true);
        const double progress = k * kFrame / ScreenTransition::kFadeSeconds;
        if (progress >= 1) {
            EXPECT_EQ(opacity, 0);
            break;
        }
        EXPECT_NEAR(opacity, 1 - view::easeInOut(progress), 1e-9) << "frame " << k;
        shown += kFrame;
        t.frameShown(shown);
    }
    EXPECT_EQ(k, 14);
}

// The window offscreen, driven frame by frame at 60 a second as the shell drives it: the model,
// its screens switched by the model's changes, the game screen of the run shown, the
// backdrop without motion (so that a screen at rest is one still picture), and each screen
// prepared over several frames as a busy window prepares it.
class ScreenTransitionTest : public ::testing::Test, public AppModelFixture {
protected:
    void SetUp() override {
        make();
        model->settings().setSelectedClass(PlayerClass::knight);
        navigator = std::make_unique<AppNavigator>(*model, queue,
                                                   AppNavigator::Desktop{.setClipboardText = [](const std::string&) { return true; },
                                                                         .refresh = [this] { ui.invalidate(); }});
        ui.setBackground([this] { return screenBackdrop(*model, true); });
        stage = makeStage();
        switcher = std::make_unique<ScreenSwitcher>(*model, ui, *navigator, [this] {
            GameContainer* game = stage->game();
            return game ? game->body() : view::emptyView();
        });
        switcher->update(false);
        redraw = model->changes().observe([this] {
            if (switcher->changePending()) stage->screenChanging();
            switcher->update();
            ui.invalidate();
        });
        frames(0.5);
    }
    std::unique_ptr<ScreenStage> makeStage() {
        const GameViewPlace place{&monitors, [] { return 1u; }, [] { return Size{kWidth, kHeight}; }};
        return std::make_unique<ScreenStage>(
            *model, ui, interface, target.heldPicture(),
            [this, place](const RunSession& run) {
                return std::make_unique<GameContainer>(run, [this] { return model->isPaused(); }, place,
                                                       navigator->services());
            },
            clock.clock());
    }
    void TearDown() override {
        redraw.cancel();
        switcher.reset();
        stage.reset();
        navigator.reset();
    }

    Shot frame() {
        clock.advance(kFrame);
        queue.drain();
        const ScreenStage::Frame f = stage->beginFrame();
        if (f.present) {
            f.scene->presentIn({kWidth, kHeight});
            if (f.overlay) f.overlay->presentIn({kWidth, kHeight});
        }
        if (f.sceneRuns) f.scene->runFrame(clock.now());
        if (f.overlay) f.overlay->runFrame(clock.now());
        stage->beforeDraw(windowCaughtUp);
        HeldPicture& held = target.heldPicture();
        Shot shot;
        shot.heldOpacity = held.holds() ? held.opacity() : 0;
        shot.shown = target.render(*f.scene, 1, f.overlay);
        if (held.holds()) {
            held.setOpacity(0);
            shot.incoming = target.render(*f.scene, 1, f.overlay);
            held.setOpacity(shot.heldOpacity);
        } else {
            shot.incoming = shot.shown;
        }
        shot.gameReady = stage->game() && stage->game()->firstPictureReady();
        shot.interfaceReady = !ui.preparing();
        stage->frameDrawn();
        last = shot.shown;
        return shot;
    }
    std::vector<Shot> frames(double seconds) {
        std::vector<Shot> shots;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) shots.push_back(frame());
        return shots;
    }
    void click(const std::string& id) { ASSERT_TRUE(ui.click(id)) << id << " is not on " << ui.screenName(); }

    // Makes the change and checks every frame until it is over: the screen on view before, the
    // incoming one drawn whole, or the two blended at the held picture's opacity, which starts
    // whole, only falls, and fades over the cross-fade's time; never a black frame. The
    // incoming screen, once seen, is the one the change ends on (at rest, a menu screen is
    // one still picture; a run's first picture is ready; a screen that comes in with an
    // animation of its own is painted whole).
    enum class Arrival { still, animated };
    void expectCrossFade(const std::string& what, const std::function<void()>& change, Screen to,
                         Arrival arrival = Arrival::still) {
        SCOPED_TRACE(what);
        const Bitmap before = last;
        change();
        const std::vector<Shot> shots = frames(1.2);
        ASSERT_EQ(model->screen(), to);
        const Bitmap settled = shots.back().shown;
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots.front().heldOpacity, 1) << "the screen on view stays until the next is ready";
        double previous = 1;
        int fading = 0;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const Shot& s = shots[i];
            SCOPED_TRACE("frame " + std::to_string(i) + ", held at " + std::to_string(s.heldOpacity));
            EXPECT_FALSE(allBlack(s.shown));
            EXPECT_LE(s.heldOpacity, previous);
            previous = s.heldOpacity;
            if (s.heldOpacity > 0 && s.heldOpacity < 1) ++fading;
            std::string where;
            EXPECT_LE(blendError(s.shown, before, s.incoming, s.heldOpacity, &where), kTolerance) << "at " << where;
            if (s.heldOpacity >= 1) continue;
            // The incoming screen is seen: it is whole.
            EXPECT_TRUE(s.interfaceReady);
            if (to == Screen::playing) {
                EXPECT_TRUE(s.gameReady);
            } else if (arrival == Arrival::still) {
                EXPECT_LE(blendError(s.incoming, settled, settled, 1, &where), kTolerance)
                    << "the incoming screen differs from itself at rest at " << where;
            }
        }
        EXPECT_EQ(shots.back().heldOpacity, 0);
        EXPECT_GE(fading, 10) << "a cross-fade of 0.22 s at 60 frames a second";
    }

    void startPractice() {
        model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
        frames(1.0);
    }
    void showResults() {
        startPractice();
        model->finishRun(result(RunMode::practice(), 1200));
        frames(1.0);
    }
    void pauseRun() {
        startPractice();
        model->pause();
        frames(0.5);
    }

    InputMonitors monitors;
    view::UiHost ui{{.windowPoints = {kWidth, kHeight},
                     .clock = clock.clock(),
                     .crossFadeSeconds = 0,
                     // A busy window: a screen takes several frames to paint.
                     .paintBudgetSeconds = 0.0005}};
    view::InterfaceScene interface{ui};
    OffscreenTarget target = *OffscreenTarget::create(static_cast<int>(kWidth), static_cast<int>(kHeight));
    std::unique_ptr<AppNavigator> navigator;
    std::unique_ptr<ScreenStage> stage;
    std::unique_ptr<ScreenSwitcher> switcher;
    ChangeSignal::Subscription redraw;
    Bitmap last;
    // The window made every texture it draws in the frame before (see ScreenStage::beforeDraw).
    bool windowCaughtUp = true;
};

// The incoming screen is ready, but the window has not yet made all of its textures beneath
// the held picture: it stays whole until the window has, then fades.
TEST_F(ScreenTransitionTest, TheFadeWaitsForTheWindowsTextures) {
    windowCaughtUp = false;
    click("openSettings");
    const std::vector<Shot> held = frames(0.5);
    ASSERT_TRUE(held.back().interfaceReady);
    for (const Shot& s : held) EXPECT_EQ(s.heldOpacity, 1);
    windowCaughtUp = true;
    const Shot next = frame();
    EXPECT_GT(next.heldOpacity, 0.9);
    EXPECT_LT(next.heldOpacity, 1);
}

TEST_F(ScreenTransitionTest, IntoARun) {
    showResults();
    expectCrossFade("results, PLAY AGAIN", [this] { click("playAgain"); }, Screen::playing);
    model->backToTitle();
    frames(0.6);
    click("playPractice");
    frames(0.6);
    expectCrossFade("class selection, START RUN", [this] { click("startRun"); }, Screen::playing);
    model->pause();
    frames(0.5);
    expectCrossFade("pause, RESTART", [this] { click("pauseRestart"); }, Screen::playing);
    EXPECT_FALSE(model->isPaused());
}

TEST_F(ScreenTransitionTest, OutOfARun) {
    startPractice();
    // The run's end, as the scene reports it: the game view fades out as it was last seen.
    expectCrossFade("the run ends", [this] { model->finishRun(result(RunMode::practice(), 1200)); }, Screen::results,
                    Arrival::animated);
    pauseRun();
    click("pauseQuit");
    frames(0.3);
    ASSERT_TRUE(ui.find("quitRunConfirm"));
    expectCrossFade("pause, QUIT RUN, Quit Run", [this] { click("quitRunConfirm"); }, Screen::results, Arrival::animated);
    startPractice();
    expectCrossFade("Shift-Ctrl-T", [this] { RunCommands::perform(RunCommand::backToTitle, *model); }, Screen::title);
}

TEST_F(ScreenTransitionTest, BetweenMenuScreensTheBackdropChangesWithItsScreen) {
    const struct {
        const char* tile;
        Screen screen;
    } cases[] = {{"openLeaderboard", Screen::leaderboard}, {"openSettings", Screen::settings}, {"openHistory", Screen::history}};
    for (const auto& c : cases) {
        const std::string tile = c.tile;
        expectCrossFade("title to " + tile, [this, tile] { click(tile); }, c.screen);
        expectCrossFade(tile + " back", [this] { click("backButton"); }, Screen::title);
    }
}

// The interface's layers drawn into one picture, and that picture at `opacity`: a menu faded
// as a whole, nothing in it showing through what it covers.
Bitmap layersAt(const std::vector<view::Layer>& layers, double opacity) {
    std::optional<Canvas> canvas = Canvas::create(static_cast<int>(kWidth), static_cast<int>(kHeight));
    view::painting::beginWindowSpace(*canvas, 1);
    for (const view::Layer& l : layers) {
        if (l.bitmap.empty() || !(l.opacity > 0)) continue;
        view::painting::drawBitmap(*canvas, l.opacity >= 1 ? l.bitmap : view::painting::withOpacity(l.bitmap, l.opacity), l.rect);
    }
    Bitmap whole = std::move(*canvas).takeBitmap();
    return opacity >= 1 ? whole : view::painting::withOpacity(whole, opacity);
}

double alphaSum(const Bitmap& b) {
    double sum = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) sum += b.pixel(x, y) >> 24;
    }
    return sum;
}

// Resumed, the menu fades out over the run as it was: each frame shows the menu at rest, at
// one opacity (not its disabled look, not a status line whose time moves with the run).
TEST_F(ScreenTransitionTest, TheResumedMenuFadesOutAsItWas) {
    pauseRun();
    const std::vector<view::Layer> menu = ui.layers();
    // Escape presses RESUME without the press's own animation.
    ASSERT_TRUE(ui.key(view::Key::escape));
    ASSERT_FALSE(model->isPaused());
    int fading = 0;
    for (int i = 0; i < 20; ++i) {
        frame();
        const Bitmap faded = ui.composite();
        // The opacity that fits best: roughly the share of the menu's coverage left, then
        // looked for around that.
        const double rough = alphaSum(faded) / alphaSum(layersAt(menu, 1));
        double opacity = rough;
        int best = 256;
        for (double o = std::max(0.0, rough - 0.04); o <= std::min(1.0, rough + 0.04) + 1e-9; o += 0.002) {
            const int e = blendError(faded, layersAt(menu, o), faded, 1, nullptr, false);
            if (e < best) best = e, opacity = o;
        }
        SCOPED_TRACE("frame " + std::to_string(i) + " at " + std::to_string(opacity));
        std::string where;
        // One level more than a whole draw's rounding for the opacity found by search; the
        // disabled look (45 %), a status line moving on or a see-through menu are off by far more.
        EXPECT_LE(blendError(faded, layersAt(menu, opacity), faded, 1, &where, false), 3)
            << "the menu as it was, at one opacity; not at " << where;
        if (opacity > 0.01 && opacity < 0.99) ++fading;
    }
    EXPECT_GT(fading, 5) << "a fade of 0.18 s";
}

// A click lands on the controls the player sees: while a screen the first click asked for is
// not yet on view, a second click presses nothing on it.
TEST_F(ScreenTransitionTest, ADoubleClickPressesNothingOnTheScreenNotYetShown) {
    ui.update();
    const view::Point at = ui.find("playDaily")->center();
    ui.clickAt(at);
    ASSERT_EQ(model->screen(), Screen::classSelect);
    frame();
    ASSERT_TRUE(ui.preparing()) << "the class selection is not yet on view";
    ui.clickAt(at);
    frames(0.6);
    EXPECT_EQ(model->settings().selectedClass(), PlayerClass::knight);
    EXPECT_EQ(ui.screenName(), "classSelect");
    // Once it is on view, a click there lands.
    ui.update();
    EXPECT_TRUE(ui.click("classCard.alchemist"));
    EXPECT_EQ(model->settings().selectedClass(), PlayerClass::alchemist);
}

// The window's first frame is the title blended whole into one picture, before the title has
// drawn: that frame is the title drawn whole, and the title as the window draws it replaces it
// in the next frame, without a fade.
TEST_F(ScreenTransitionTest, TheFirstFrameIsTheTitleDrawnWholeAndTheTitleReplacesItWithoutAFade) {
    ASSERT_EQ(model->screen(), Screen::title);
    ASSERT_FALSE(ui.preparing());
    const Bitmap drawn = target.render(interface, 1);  // the window's own drawing of the title
    stage = makeStage();  // a window that has drawn nothing yet
    const Bitmap whole = ui.drawnWhole();
    ASSERT_TRUE(stage->holdFirstPicture(ui.composite()));
    std::string where;
    // The held picture alone, as the window presents it first, pixel for pixel. The title's
    // scaled pictures are resampled with weights rounded in another order than in the whole
    // draw: a channel moves by 3 at a sharp edge now and then.
    EXPECT_LE(blendError(target.render(interface, 1), whole, whole, 1, &where, false), kTolerance + 1) << where;

    // The picture stays while the window makes the title's textures beneath it, then the title
    // replaces it at once: no frame blends the two, and the picture never comes back.
    const std::vector<Shot> shots = frames(0.3);
    std::size_t framesHeld = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (shots[i].heldOpacity > 0) {
            EXPECT_EQ(framesHeld, i) << "held again after the title replaced it, frame " << i;
            EXPECT_EQ(shots[i].heldOpacity, 1) << "no fade, frame " << i;
            ++framesHeld;
            EXPECT_LE(blendError(shots[i].shown, whole, whole, 1, &where, false), kTolerance + 1)
                << "frame " << i << " at " << where;
        } else {
            EXPECT_LE(blendError(shots[i].shown, drawn, drawn, 1, &where), kTolerance) << "frame " << i << " at " << where;
        }
    }
    EXPECT_LT(framesHeld, 4u) << "the title's textures are made within a few frames";
    EXPECT_FALSE(stage->holdFirstPicture(ui.composite())) << "only before the first frame";
}

}  // namespace
}  // namespace qv::ui
