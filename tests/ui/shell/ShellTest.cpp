/*
 * Checks the rules the shell lays over the app's model: which Run commands a screen allows and
 * which keys name them, which keys switch full screen, what the command line answers, and how
 * window focus, accent colour and backdrop behave. The key and enablement tables call stateless
 * functions, so they need no model. The other model-driven tests call make() first, act on the
 * model, then read back its screen, session or pause state and the fixture's log of sounds. That
 * log keeps growing, so it is cleared just before a step whose sounds are checked. The backdrop
 * test runs on a clock moved by hand, so its counts do not depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include "../../app/AppModelFixture.h"
#include "platform/dispatch/Clock.h"
#include "platform/input/Scancode.h"
#include "platform/ui/LayerSprites.h"
#include "platform/ui/UiHost.h"
#include "ui/kit/NeonBackground.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/RunCommands.h"
#include "ui/shell/WindowCommands.h"
#include "ui/shell/ScreenContent.h"

namespace qv::ui {
namespace {

using Screen = AppModel::Screen;

class ShellTest : public ::testing::Test, public AppModelFixture {
protected:
    // A first press with Ctrl held, not a repeat; Shift is the caller's choice because it is part
    // of what tells the commands apart.
    static InputEvent ctrlKey(std::uint16_t code, bool shift) {
        return InputEvent::key(InputEvent::Type::keyDown, code, {.shift = shift, .control = true});
    }
};

TEST_F(ShellTest, RunCommandEnablementPerScreen) {
    for (Screen screen : {Screen::title, Screen::classSelect, Screen::playing, Screen::results, Screen::history,
                          Screen::settings, Screen::leaderboard}) {
        // Playing is the one screen in this list that turns the table round: pause becomes
        // available and both ways of starting a run are refused. Going back to the title is
        // allowed on each of them.
        const bool playing = screen == Screen::playing;
        EXPECT_EQ(RunCommands::isEnabled(RunCommand::playDaily, screen), !playing);
        EXPECT_EQ(RunCommands::isEnabled(RunCommand::practice, screen), !playing);
        EXPECT_EQ(RunCommands::isEnabled(RunCommand::pause, screen), playing);
        EXPECT_TRUE(RunCommands::isEnabled(RunCommand::backToTitle, screen));
    }
}

TEST_F(ShellTest, CtrlKeysNameTheCommands) {
    EXPECT_EQ(RunCommands::forKey(ctrlKey(scancode::d, false)), RunCommand::playDaily);
    EXPECT_EQ(RunCommands::forKey(ctrlKey(scancode::p, true)), RunCommand::practice);
    EXPECT_EQ(RunCommands::forKey(ctrlKey(23, true)), RunCommand::backToTitle);
    // Shift counts: the same key with Ctrl alone names no command, and neither does a command's
    // key without Ctrl.
    EXPECT_EQ(RunCommands::forKey(ctrlKey(scancode::p, false)), std::nullopt);
    EXPECT_EQ(RunCommands::forKey(InputEvent::key(InputEvent::Type::keyDown, scancode::d)), std::nullopt);
}

TEST_F(ShellTest, DuringARunDailyAndPracticeKeysDoNothingAndNeverReachTheGame) {
    make();
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    // Starting the run may have logged sounds of its own; cleared here, the log can show that the
    // two refused keys made none.
    sounds.clear();
    // An empty result from filter means the key was swallowed, and an event handed back means it
    // passes on. A command's key is swallowed even when its command is refused on this screen,
    // otherwise Ctrl-D would reach the game as a plain D.
    EXPECT_EQ(RunCommands::filter(ctrlKey(scancode::d, false), *model), std::nullopt);
    EXPECT_EQ(RunCommands::filter(ctrlKey(scancode::p, true), *model), std::nullopt);
    EXPECT_EQ(model->screen(), Screen::playing);
    EXPECT_TRUE(sounds.empty());
    // Shift-Ctrl-T leaves the run, and the game never sees the keys (no dodge).
    EXPECT_EQ(RunCommands::filter(ctrlKey(23, true), *model), std::nullopt);
    EXPECT_EQ(model->screen(), Screen::title);
    EXPECT_EQ(model->session(), nullptr);
    // Plain keys and releases pass on.
    const InputEvent plain = InputEvent::key(InputEvent::Type::keyDown, scancode::d);
    EXPECT_EQ(RunCommands::filter(plain, *model), plain);
    // Ctrl is held here too, so it is the release alone that lets the event through.
    const InputEvent release = InputEvent::key(InputEvent::Type::keyUp, scancode::d, {.control = true});
    EXPECT_EQ(RunCommands::filter(release, *model), release);
}

// F11 and Alt+Return are the window's: they toggle full screen whatever the screen; Ctrl and
// Super keep their keys for the Run commands.
TEST_F(ShellTest, F11AndAltReturnToggleFullScreen) {
    using T = InputEvent::Type;
    // Modifiers are matched per key: F11 tolerates Shift but not Alt or Super, while Return and
    // keypad Enter need Alt and are refused once Ctrl joins it. Repeats and releases are refused
    // so that one press, however long it is held, toggles once.
    const struct {
        InputEvent event;
        bool toggles;
    } cases[] = {
        {InputEvent::key(T::keyDown, scancode::f11), true},
        {InputEvent::key(T::keyDown, scancode::f11, {.shift = true}), true},
        {InputEvent::key(T::keyDown, scancode::returnKey, {.alt = true}), true},
        {InputEvent::key(T::keyDown, scancode::keypadEnter, {.alt = true}), true},
        {InputEvent::key(T::keyDown, scancode::returnKey), false},  // the screen's default button
        {InputEvent::key(T::keyDown, scancode::returnKey, {.shift = true}), false},
        {InputEvent::key(T::keyDown, scancode::returnKey, {.control = true, .alt = true}), false},
        {InputEvent::key(T::keyDown, scancode::f11, {.alt = true}), false},
        {InputEvent::key(T::keyDown, scancode::f11, {.gui = true}), false},
        {InputEvent::key(T::keyDown, scancode::f11, {}, /*repeat=*/true), false},
        {InputEvent::key(T::keyDown, scancode::returnKey, {.alt = true}, /*repeat=*/true), false},
        {InputEvent::key(T::keyUp, scancode::f11), false},
        {InputEvent::key(T::keyDown, scancode::escape, {.alt = true}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowCommands::togglesFullScreen(c.event), c.toggles)
            << "scancode " << c.event.scancode << (c.event.modifiers.alt ? " alt" : "") << (c.event.repeat ? " repeat" : "");
    }
}

// --help and --version answer on stdout and end the process with status 0 before any window
// or sound device is opened.
TEST_F(ShellTest, HelpAndVersionAnswerWithoutStarting) {
    for (const char* asked : {"--help", "-h", "--version"}) {
        const char* argv[] = {"quorvale", asked};
        ::testing::internal::CaptureStdout();
        const int status = runQuorvale(2, argv);
        // Ends the capture before the checks; gtest allows a single stdout capture at a time, and
        // the next round starts its own.
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << asked;
        EXPECT_NE(out.find(std::string(asked) == "--version" ? "Quorvale " : "-autoStart CLASS"), std::string::npos) << out;
    }
}

TEST_F(ShellTest, BackToTitleOnTheTitlePlaysTheBackSoundAndAsksForTheSameMusic) {
    make();
    model->onLaunch();
    // Drops what the launch logged, so that the list below is the command's doing alone, in order.
    sounds.clear();
    EXPECT_TRUE(RunCommands::perform(RunCommand::backToTitle, *model));
    EXPECT_EQ(model->screen(), Screen::title);
    // The sound player goes on with a track that is already playing (its own rule).
    EXPECT_EQ(sounds, (std::vector<std::string>{"uiBack", "music:menu"}));
}

TEST_F(ShellTest, FocusRules) {
    make();
    followWindowFocus(*model, false);  // title: nothing
    EXPECT_FALSE(model->isPaused());
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    followWindowFocus(*model, false);
    EXPECT_TRUE(model->isPaused());
    followWindowFocus(*model, true);
    EXPECT_TRUE(model->isPaused()) << "nothing resumes by itself";
    // The day moves on while the run stays paused; after focus returns, the model reports the new
    // day.
    date = utc("2026-12-21T08:00:00Z");
    followWindowFocus(*model, true);
    EXPECT_EQ(model->today().dayKey, "2026-12-21");
}

TEST_F(ShellTest, AccentPerScreen) {
    make();
    struct Case {
        Screen screen;
        DisplayColor accent;
    };
    // Screens are set directly, with no run finished yet, so results shows its red without an
    // outcome. The runs below show that a victory turns it gold and a death leaves it red.
    for (const Case& c : std::vector<Case>{{Screen::title, Palette::magentaColor},
                                           {Screen::classSelect, Palette::magentaColor},
                                           {Screen::results, Palette::redColor},
                                           {Screen::leaderboard, Palette::goldColor},
                                           {Screen::history, Palette::limeColor},
                                           {Screen::settings, Palette::cyanColor}}) {
        model->setScreen(c.screen);
        EXPECT_EQ(screenAccentColor(*model), c.accent) << screenName(c.screen);
    }
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    model->finishRun(result(RunMode::practice(), 10, RunOutcome::victory));
    EXPECT_EQ(screenAccentColor(*model), Palette::goldColor);
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    model->finishRun(result(RunMode::practice(), 10, RunOutcome::death));
    EXPECT_EQ(screenAccentColor(*model), Palette::redColor);
    // A game screen has no accent of its own: the backdrop is plain while playing.
    model->startRun(RunMode::practice(), PlayerClass::knight, TrailStyle::none);
    // The last finished run was a death, yet the colour is not red: outcome matters on the results
    // screen, not during the next run.
    EXPECT_EQ(screenAccentColor(*model), Palette::magentaColor);
}

// The backdrop moves at 30 frames a second without painting or uploading a picture: its
// still part is kept, and its moving lines and motes are pictures the renderer places.
TEST_F(ShellTest, TheBackdropMovesWithoutPainting) {
    make();
    ManualClock clock;
    view::UiHost host{{.windowPoints = {640, 400}, .clock = clock.clock()}};
    view::LayerSprites sprites;
    host.setBackground([this] { return screenBackdrop(*model, false); });
    host.update();
    sprites.show(host.layers(), host.windowPoints());
    const std::size_t pictures = host.layers().size();
    EXPECT_GT(pictures, 40u);  // the still part, the lines in view and 36 motes
    // Both baselines are read after the first update and show, which have to paint and upload the
    // pictures once. Only work done by the later frames counts against the zeros below.
    const std::uint64_t paints = host.redrawCount(), textures = sprites.texturesMade();
    // The rectangles are copied out because the host's layers change with each update.
    std::vector<view::Rect> before;
    for (const view::Layer& l : host.layers()) before.push_back(l.rect);
    // Sixty steps of a thirtieth of a second make two seconds of motion, each step long enough for
    // the backdrop to be due a new frame.
    for (int i = 0; i < 60; ++i) {
        clock.advance(1.0 / kit::NeonBackground::kMaxFramesPerSecond);
        host.update();
        sprites.show(host.layers(), host.windowPoints());
    }
    EXPECT_EQ(host.redrawCount() - paints, 0u);
    EXPECT_EQ(sprites.texturesMade() - textures, 0u);
    int moved = 0;
    // Layers are compared by index up to the shorter list, since the number of lines in view may
    // differ after the motion. The still part keeps its place, so the count comes from lines and
    // motes.
    for (std::size_t i = 0; i < std::min(before.size(), host.layers().size()); ++i) {
        if (before[i].y != host.layers()[i].rect.y) ++moved;
    }
    EXPECT_GT(moved, 30);
}

}  // namespace
}  // namespace qv::ui
