/*
 * Checks how the game screen ties a run to its view: which session's reader listens to the window,
 * when a container is made or let go, and how the pause menu comes and goes. The fixture stands in
 * for the shell: the model owns the session, follow() brings the container into line with it, and
 * the host draws the container's body. After a change of the model a test calls follow() for the
 * container, and update() or run() for the interface. Some tests bind a GameView directly to
 * sessions of their own. The number of monitors shows whether a reader was left behind.
 */
#include <gtest/gtest.h>

#include "../../app/AppModelFixture.h"
#include "platform/input/Scancode.h"
#include "platform/ui/UiHost.h"
#include "scene/hud/HUDNode.h"
#include "scene/hud/TouchControlsNode.h"
#include "ui/screens/PauseOverlay.h"
#include "ui/shell/GameContainer.h"
#include "ui/shell/AppNavigator.h"

namespace qv::ui {
namespace {

// The view reports this id as its window, and the finger events below carry the same one.
constexpr std::uint32_t kWindow = 7;

// A model with a run, the window's monitors, and the game screen built as the shell builds it.
class GameContainerTest : public ::testing::Test, public AppModelFixture {
protected:
    void SetUp() override {
        // The model has to exist first, since the navigator is built on a reference to it.
        make();
        navigator = std::make_unique<AppNavigator>(
            *model, queue,
            AppNavigator::Desktop{.setClipboardText = [](const std::string&) { return true; },
                                  .refresh = [this] { host.invalidate(); }});
    }

    GameViewPlace place() {
        // The window's id and size are given as functions to be asked, and the monitors by
        // address, so they must outlive any view made from this place.
        return {&monitors, [] { return kWindow; }, [] { return Size{1280, 800}; }};
    }
    std::unique_ptr<GameContainer> makeContainer(const RunSession& session) {
        // The container gets a function to ask for the pause, so it follows the model's present
        // state and not the one at its making.
        return std::make_unique<GameContainer>(session, [this] { return model->isPaused(); }, place(), navigator->services());
    }
    // The shell's frame: the container follows the model's session on the game screen.
    bool follow() {
        const bool shown = model->screen() == AppModel::Screen::playing;
        // A null session, passed on any screen but the game's, makes follow() drop the container.
        // Its answer is true when a new container was made, and false both when the old one stays
        // and when it is dropped.
        return GameContainer::follow(game, shown ? model->session() : nullptr,
                                     [this](const RunSession& run) { return makeContainer(run); });
    }
    // This starts the run in the model and no more; without a follow() there is no container and
    // no view.
    void startPractice() { model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none); }
    // A practice run on the game screen, the interface rebuilt on every change of the model.
    void showGame() {
        startPractice();
        follow();
        // The host may ask for the body after follow() has dropped the container, hence the empty
        // view.
        host.setScreen("playing", [this] { return game ? game->body() : view::emptyView(); }, false);
        // Without this a pause or a resume would change the model and leave the old interface
        // standing.
        changes = model->changes().observe([this] { host.invalidate(); });
    }
    // Paused, the menu faded in, QUIT RUN pressed.
    void raiseQuitDialog() {
        model->pause();
        // The menu gets time to finish fading in before its button is clicked.
        run(0.3);
        // A failed ASSERT leaves this helper and not the test that called it, so a test that needs
        // the dialog checks for it again.
        ASSERT_TRUE(host.click("pauseQuit"));
        host.update();
    }
    KeyboardMouseInput& reader(const RunSession& session) { return session.input->keyboardMouse; }
    // The interface frames of `seconds`, at 60 a second.
    void run(double seconds) {
        // Adding a half rounds to the nearest frame: 0.3 seconds are 18 frames, and a product that
        // falls just short of a whole number doesn't lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            clock.advance(1.0 / 60);
            host.update();
        }
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // container goes while the navigator, the host and the monitors its reader is attached to
    // still exist.
    InputMonitors monitors;
    view::UiHost host{{.windowPoints = {1280, 800}, .clock = clock.clock()}};
    std::unique_ptr<AppNavigator> navigator;
    std::unique_ptr<GameContainer> game;
    ChangeSignal::Subscription changes;
};

TEST_F(GameContainerTest, MakingTheContainerBindsTheSessionToItsView) {
    startPractice();
    ASSERT_TRUE(follow());
    RunSession& session = *model->session();
    // The display as the scene builds it when the window shows it.
    session.scene->hud = std::make_shared<HUDNode>(PlayerClass::knight, "PRACTICE RUN", false, std::nullopt);
    // The layout gives the pause button its position, which the reader's view is compared with
    // below.
    session.scene->hud->layout({1280, 800}, {});
    EXPECT_EQ(game->presentedScene(), session.scene.get());
    EXPECT_EQ(game->view().boundSession(), session.id);
    EXPECT_TRUE(reader(session).isAttached());
    EXPECT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(reader(session).isActive());
    // The reader sees the view in its window, with the HUD's pause button of the run's scene.
    const std::optional<InputViewInfo> info = reader(session).view();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->windowId, kWindow);
    EXPECT_EQ(info->frame.width, 1280);
    EXPECT_TRUE(info->hasScene);
    ASSERT_TRUE(info->pauseButton);
    EXPECT_EQ(info->pauseButton->centre.x, session.scene->hud->pauseButton->position.x);
    EXPECT_EQ(info->pauseButton->ui, session.scene->hud->ui);
}

TEST_F(GameContainerTest, ShowingTheSameSessionAgainNeitherReattachesNorAddsAMonitor) {
    startPractice();
    follow();
    RunSession& session = *model->session();
    // A binding would replace this test.
    reader(session).isActive = [] { return true; };
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(follow());
    EXPECT_EQ(monitors.size(), 1u);
    model->pause();
    EXPECT_FALSE(follow());
    // A binding's function would answer false while the run is paused, so true means the one set
    // above is still in place.
    EXPECT_TRUE(reader(session).isActive()) << "not bound again";
}

TEST_F(GameContainerTest, AViewShownWithAnotherSessionLetsThePreviousReaderGoFirst) {
    startPractice();
    // Two sessions made from the running one's configuration and unknown to the model, so the view
    // can be moved between them without a container.
    RunSession first(model->session()->config, {}, std::nullopt);
    RunSession second(model->session()->config, {}, std::nullopt);
    auto view = GameView::create(place());
    view->bind(SessionBinding::of(first));
    ASSERT_TRUE(reader(first).isAttached());
    // The first reader is already gone from the monitors when the second one is attached.
    std::size_t monitorsWhenBound = 0;
    reader(second).isActive = [] { return false; };
    // The probe counts when the key is dispatched, after the rebind. 3 would mean that the first
    // reader was still there. It hands the event on unchanged.
    monitors.add([&](const InputEvent& e) -> std::optional<InputEvent> {
        monitorsWhenBound = monitors.size();
        return e;
    });
    view->rebind(SessionBinding::of(second));
    EXPECT_FALSE(reader(first).isAttached());
    EXPECT_TRUE(reader(second).isAttached());
    EXPECT_EQ(view->presentedScene(), second.scene);
    EXPECT_EQ(view->boundSession(), second.id);
    monitors.dispatch(InputEvent::key(InputEvent::Type::keyDown, scancode::w));
    EXPECT_EQ(monitorsWhenBound, 2u);  // the probe and the second reader
    // Unbinding leaves the view alive but empty: no reader, no scene and no session.
    view->unbind();
    EXPECT_FALSE(reader(second).isAttached());
    EXPECT_EQ(view->presentedScene(), nullptr);
    EXPECT_EQ(view->boundSession(), std::nullopt);
}

TEST_F(GameContainerTest, ARestartBuildsANewContainerAndTheOldViewLetsItsRunGo) {
    startPractice();
    follow();
    const Uuid firstId = model->session()->id;
    // The input is held strongly so that it can be questioned once its session is gone. The scene
    // and the view are held weakly, as a strong pointer here would itself keep them alive and
    // spoil the checks.
    std::shared_ptr<InputRouter> firstInput = model->session()->input;
    std::weak_ptr<GameScene> firstScene = model->session()->scene;
    std::weak_ptr<GameView> firstView = game->view().weak_from_this();
    // The model has its new session at once, while the container keeps the old one until follow()
    // runs.
    model->restartRun();
    ASSERT_NE(model->session()->id, firstId);
    EXPECT_TRUE(follow());
    EXPECT_TRUE(firstView.expired()) << "the old view is gone";
    EXPECT_FALSE(firstInput->keyboardMouse.isAttached());
    EXPECT_FALSE(firstInput->keyboardMouse.view()) << "its reader holds the old view only weakly";
    // The first input is still held by this test, so this also shows that it doesn't keep the
    // scene alive.
    EXPECT_TRUE(firstScene.expired()) << "nothing presents the old scene any more";
    EXPECT_EQ(game->sessionId(), model->session()->id);
    EXPECT_EQ(game->presentedScene(), model->session()->scene.get());
    EXPECT_TRUE(reader(*model->session()).isAttached());
    EXPECT_EQ(monitors.size(), 1u);
}

TEST_F(GameContainerTest, LeavingTheGameScreenLetsTheRunGo) {
    startPractice();
    follow();
    std::shared_ptr<InputRouter> input = model->session()->input;
    model->abandonRun();
    EXPECT_EQ(model->screen(), AppModel::Screen::results);
    // False because nothing new was made, although the container was dropped, as the next line
    // shows.
    EXPECT_FALSE(follow());
    EXPECT_EQ(game, nullptr);
    EXPECT_FALSE(input->keyboardMouse.isAttached());
    EXPECT_EQ(monitors.size(), 0u);
}

TEST_F(GameContainerTest, TheReaderListensOnlyWhileTheRunPlays) {
    startPractice();
    follow();
    RunSession& session = *model->session();
    // Kept past the session, which backToTitle() ends, so that the reader can still be asked at
    // the close.
    std::shared_ptr<InputRouter> input = session.input;
    EXPECT_TRUE(input->keyboardMouse.isActive());
    model->pause();
    EXPECT_FALSE(input->keyboardMouse.isActive());
    // A paused reader lets keys through to the menu.
    const InputEvent escape = InputEvent::key(InputEvent::Type::keyDown, scancode::escape);
    // An event that comes back unchanged was taken by nobody.
    EXPECT_EQ(monitors.dispatch(escape), escape);
    model->resume();
    EXPECT_TRUE(input->keyboardMouse.isActive());
    // The model isn't paused here: the scene's own end is enough to silence the reader. The flag
    // is cleared again so that the last check rests on the missing scene alone.
    session.scene->hasEnded = true;
    EXPECT_FALSE(input->keyboardMouse.isActive());
    session.scene->hasEnded = false;
    model->backToTitle();
    follow();
    EXPECT_FALSE(input->keyboardMouse.isActive()) << "the scene is gone";
}

TEST_F(GameContainerTest, TheMenuShowsExactlyWhilePausedAndEscapeResumesThroughIt) {
    showGame();
    host.update();
    const auto gameView = host.find("gameView");
    ASSERT_TRUE(gameView);
    EXPECT_EQ(gameView->label, "Game");
    EXPECT_EQ(gameView->rect.width, 1280);
    EXPECT_FALSE(host.find("pauseResume"));

    model->pause();
    host.update();
    // The fade and a little more, so that the menu is fully there before its button and Escape are
    // tried.
    run(GameContainer::kFadeSeconds + 0.05);
    ASSERT_TRUE(host.find("pauseResume"));
    EXPECT_TRUE(host.find("gameView"));
    // Clears the sounds made so far, so the list below holds just the one Escape makes.
    sounds.clear();
    EXPECT_TRUE(host.key(view::Key::escape));
    EXPECT_FALSE(model->isPaused());
    EXPECT_FALSE(model->session()->scene->isGamePaused);
    EXPECT_EQ(sounds, std::vector<std::string>{"uiConfirm"});
    // Starts the fade-out. The menu is still drawn from here until the run below ends, but a
    // second Escape must find nobody to take it.
    host.update();
    // Fading out it no longer answers; then it is gone.
    EXPECT_FALSE(host.key(view::Key::escape));
    run(GameContainer::kFadeSeconds + 0.05);
    EXPECT_FALSE(host.find("pauseResume"));
}

TEST_F(GameContainerTest, EachPauseBringsAFreshMenuWithTheConfirmationClosed) {
    showGame();
    raiseQuitDialog();
    ASSERT_TRUE(game->pauseOverlay()->confirmQuit());
    ASSERT_TRUE(host.click("keepPlaying"));
    EXPECT_TRUE(model->isPaused()) << "Keep Playing leaves the run paused";
    // Opens the confirmation again and resumes with it still open. A menu carried over from one
    // pause to the next would then come back with the question showing.
    ASSERT_TRUE(host.click("pauseQuit"));
    model->resume();
    run(0.3);
    model->pause();
    run(0.3);
    EXPECT_FALSE(game->pauseOverlay()->confirmQuit());
    EXPECT_FALSE(host.find(screens::PauseOverlay::kQuitDialog));
}

TEST_F(GameContainerTest, QuitRunConfirmedEndsTheRunWithItsResults) {
    showGame();
    raiseQuitDialog();
    ASSERT_TRUE(host.click("quitRunConfirm"));
    EXPECT_EQ(model->screen(), AppModel::Screen::results);
    ASSERT_TRUE(model->lastResult());
    // A run that the player quits is recorded as a death, and its result is there as soon as the
    // button is pressed.
    EXPECT_EQ(model->lastResult()->outcome, RunOutcome::death);
    // The shell lets the game screen go and cross-fades to the results: the menu, still
    // fading out with its pressed button, is laid out after its container has gone.
    EXPECT_FALSE(follow());
    EXPECT_EQ(game, nullptr);
    host.setScreen("results", [] { return view::text("RESULTS").id("results"); }, true);
    // Half a second takes the cross-fade to its end, laying out the outgoing menu on the way.
    run(0.5);
    EXPECT_TRUE(host.find("results"));
    EXPECT_FALSE(host.find("pauseResume"));
}

TEST_F(GameContainerTest, StandingReadsTheRunsModeClassRoomAndTime) {
    date = utc("2026-12-21T12:00:00Z");
    model->refreshToday();
    // The run below is started with this number and date, so the test stops here if the calendar
    // doesn't agree.
    ASSERT_EQ(model->today().dayNumber, 12);
    model->startRun(RunMode::daily(12, "2026-12-21"), PlayerClass::archer, TrailStyle::none);
    RunSession& session = *model->session();
    GameWorld& world = session.world();
    // Guards the index used next: room 3 must exist.
    ASSERT_GT(world.dungeon.rooms.size(), 3u);
    // The index counts from zero and the text from one, so 3 reads ROOM 4. 75.5 seconds read
    // 01:15.50.
    world.roomIndex = 3;
    world.elapsed = 75.5;
    const screens::RunStanding standing = GameContainer::standing(session);
    EXPECT_EQ(standing.roomId, world.dungeon.rooms[3].id);
    EXPECT_EQ(screens::PauseOverlay::statusLine(standing), "DAILY DUNGEON #12 · ARCHER · ROOM 4 · 01:15.50");
    EXPECT_EQ(navigator->runStanding()->roomId, standing.roomId);
    // Ends the session, so the references to it and to its world are not used after this.
    model->backToTitle();
    EXPECT_FALSE(navigator->runStanding());
}

// Fingers on the window reach the on-screen controls of a scene that shows them; a normal run
// has no controls and no finger handler, and lets fingers pass.
TEST_F(GameContainerTest, FingersReachTheOnScreenControlsWhenShown) {
    // Needed just for its configuration, which both sessions below are made from; the model's own
    // run isn't bound to a view here.
    startPractice();
    SceneOptions touchOptions;
    touchOptions.showsTouchControls = true;
    RunSession touch(model->session()->config, touchOptions, std::nullopt);
    RunSession plain(model->session()->config, {}, std::nullopt);
    auto view = GameView::create(place());

    view->bind(SessionBinding::of(plain));
    EXPECT_EQ(monitors.size(), 1u) << "the keyboard and mouse reader alone";
    const InputEvent down = InputEvent::touch(InputEvent::Type::fingerDown, 5, {120, 700}, kWindow);
    EXPECT_EQ(monitors.dispatch(down), down);

    // The same view moves from a scene without controls to one with them, so its handling of
    // fingers must follow the session.
    view->rebind(SessionBinding::of(touch));
    // The controls as the scene's set-up makes them when the window shows it.
    touch.scene->setSize({1280, 800});
    touch.scene->touchControls = std::make_shared<TouchControlsNode>(PlayerClass::knight);
    touch.scene->touchControls->layout({1280, 800}, {}, 1.42);
    // An empty answer means the event was taken, while the same finger came back unchanged from
    // the plain run.
    EXPECT_EQ(monitors.dispatch(down), std::nullopt);
    const TouchControlsNode& controls = *touch.scene->touchControls;
    EXPECT_EQ(controls.stickTouch, 5);
    EXPECT_EQ(controls.stickCenter.x, 120);
    EXPECT_EQ(controls.stickCenter.y, 100) << "window y down, scene y up";
    EXPECT_EQ(monitors.dispatch(InputEvent::touch(InputEvent::Type::fingerMoved, 5, {170, 700}, kWindow)), std::nullopt);
    // The finger went 50 points right of where it came down, which must push the stick more than
    // halfway.
    EXPECT_GT(controls.move.x, 0.5);
    EXPECT_EQ(monitors.dispatch(InputEvent::touch(InputEvent::Type::fingerUp, 5, {170, 700}, kWindow)), std::nullopt);
    // Lifting the finger frees the stick, so that a later touch can take hold of it.
    EXPECT_FALSE(controls.stickTouch);

    view->unbind();
    // Zero shows that the finger handler is removed along with the keyboard and mouse reader.
    EXPECT_EQ(monitors.size(), 0u);
}

}  // namespace
}  // namespace qv::ui
