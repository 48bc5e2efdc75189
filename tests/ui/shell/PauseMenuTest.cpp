#include <gtest/gtest.h>

#include "../../app/AppModelFixture.h"
#include "platform/ui/UiHost.h"
#include "ui/shell/AppNavigator.h"
#include "ui/shell/GameContainer.h"
#include "ui/shell/ScreenSwitcher.h"

namespace qv::ui {
namespace {

using Screen = AppModel::Screen;

// The window's interface wired as the shell wires it: every change of the model goes to the
// screen switcher, whose game screen is the run's container, and each frame the container
// follows the model's run. The pause menu's actions end or replace the run from inside the
// click that fired them, so the screen they were pressed on is replaced twice over.
class PauseMenu : public ::testing::Test, public AppModelFixture {
protected:
    void SetUp() override {
        make();
        navigator = std::make_unique<AppNavigator>(
            *model, queue,
            AppNavigator::Desktop{.setClipboardText = [](const std::string&) { return true; },
                                  .refresh = [this] { ui.invalidate(); }});
        switcher = std::make_unique<ScreenSwitcher>(*model, ui, *navigator,
                                                    [this] { return game ? game->body() : view::emptyView(); });
        switcher->update(false);
        redraw = model->changes().observe([this] {
            switcher->update();
            ui.invalidate();
        });
        frames(0.1);
    }
    void TearDown() override {
        redraw.cancel();
        game.reset();
        switcher.reset();
        navigator.reset();
    }

    // The shell's frames for `seconds` (15 a second: the fades need time, not frames): the
    // container follows the run, the queue runs, the interface updates.
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 15 + 0.5); ++i) {
            clock.advance(1.0 / 15);
            const bool shown = model->screen() == Screen::playing;
            const GameViewPlace place{&monitors, [] { return 1u; }, [] { return Size{1280, 800}; }};
            if (GameContainer::follow(game, shown ? model->session() : nullptr, [&](const RunSession& run) {
                    return std::make_unique<GameContainer>(run, [this] { return model->isPaused(); }, place,
                                                           navigator->services());
                })) {
                ui.invalidate();
            }
            queue.drain();
            ui.update();
        }
    }
    // A practice run on the game screen with its pause menu up.
    void pausedRun() {
        model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
        frames(0.1);
        model->pause();
        frames(0.3);
        ASSERT_TRUE(ui.find("pauseRestart")) << "on " << ui.screenName();
    }
    void click(const std::string& id) {
        ASSERT_TRUE(ui.click(id)) << id << " is not on " << ui.screenName();
    }

    InputMonitors monitors;
    view::UiHost ui{{.windowPoints = {1280, 800}, .clock = clock.clock()}};
    std::unique_ptr<AppNavigator> navigator;
    std::unique_ptr<ScreenSwitcher> switcher;
    std::unique_ptr<GameContainer> game;
    ChangeSignal::Subscription redraw;
};

TEST_F(PauseMenu, RestartReplacesTheRunItWasPressedIn) {
    pausedRun();
    const Uuid first = model->session()->id;
    const int built = switcher->screensBuilt();
    click("pauseRestart");
    ASSERT_NE(model->session(), nullptr);
    EXPECT_NE(model->session()->id, first);
    EXPECT_FALSE(model->isPaused());
    EXPECT_EQ(ui.screenName(), "playing");
    EXPECT_GT(switcher->screensBuilt(), built);
    frames(0.5);
    EXPECT_EQ(game->sessionId(), model->session()->id);
    EXPECT_TRUE(ui.find("gameView"));
    EXPECT_FALSE(ui.find("pauseRestart"));
}

TEST_F(PauseMenu, QuitRunConfirmedShowsTheResults) {
    // By a click on "Quit Run", and by Return, which presses it.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Return" : "click");
        pausedRun();
        click("pauseQuit");
        ASSERT_TRUE(ui.find("quitRunConfirm"));
        if (byKey) {
            EXPECT_TRUE(ui.key(view::Key::returnKey));
        } else {
            click("quitRunConfirm");
        }
        EXPECT_EQ(model->screen(), Screen::results);
        EXPECT_EQ(ui.screenName(), "results");
        ASSERT_TRUE(model->lastResult());
        EXPECT_EQ(model->lastResult()->outcome, RunOutcome::death);
        frames(0.5);
        EXPECT_EQ(game, nullptr);
        EXPECT_TRUE(ui.find("resultsHeadline"));
    }
}

TEST_F(PauseMenu, EscapeResumesAndPlayAgainStartsANewRun) {
    pausedRun();
    EXPECT_TRUE(ui.key(view::Key::escape));
    EXPECT_FALSE(model->isPaused());
    model->abandonRun();
    frames(0.5);
    ASSERT_EQ(ui.screenName(), "results");
    click("playAgain");
    EXPECT_EQ(ui.screenName(), "playing");
    ASSERT_NE(model->session(), nullptr);
    frames(0.5);
    EXPECT_EQ(game->sessionId(), model->session()->id);
}

}  // namespace
}  // namespace qv::ui
