/*
 * Drives buttons, sliders, toggles, pickers and confirmation dialogs through a UiHost and checks
 * which callbacks ran and what the elements report. A test typically installs a body closure with
 * setScreen, lets update build it, sends pointer or key input, and updates again to see the
 * result. What the controls show lives in the tests' own variables, which the body reads again
 * when it is rebuilt. After a callback changes such a variable, invalidate has to come before
 * update for the new value to show. Time comes from a ManualClock, so a spring moves on only when
 * a test advances it.
 */
#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiHost.h"

namespace qv::view {
namespace {

AnyView plainLabel(const std::string& title) {
    return text(title, TextSpec{.style = {.font = {FontFace::bold, 14}}}).padding(10);
}

// The clock is declared before the host because the host's initialiser uses it: members are built
// in declaration order and destroyed in reverse, so the clock also outlives the host.
struct Screen {
    ManualClock clock;
    UiHost host{{.windowPoints = {600, 400}, .clock = clock.clock()}};
};

TEST(Buttons, FireOnReleaseInsideOnly) {
    const struct {
        const char* name;
        // Measured from the button's centre, not from its edge. With the button centred in the
        // 600-point window, at x = 300, an offset of 400 lands at 700, outside the window, while
        // 200 lands at 500, off the button but still inside the window.
        Point releaseOffset;
        bool fires;
    } cases[] = {
        {"released inside", {3, 2}, true},
        {"released outside", {400, 0}, false},
        {"released just past the edge", {200, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so no press or count carries over from the case before.
        Screen s;
        int fired = 0;
        s.host.setScreen("title", [&] { return button([&] { ++fired; }, plainLabel("GO")).id("go"); });
        s.host.update();
        const Point at = s.host.find("go")->center();
        s.host.pointer(PointerPhase::down, at);
        s.host.pointer(PointerPhase::move, {at.x + c.releaseOffset.x, at.y + c.releaseOffset.y});
        s.host.pointer(PointerPhase::up, {at.x + c.releaseOffset.x, at.y + c.releaseOffset.y});
        EXPECT_EQ(fired, c.fires ? 1 : 0);
    }
}

TEST(Buttons, ReportThePressedStateWhileThePointerIsInside) {
    Screen s;
    std::vector<bool> seen;
    s.host.setScreen("title", [&] {
        return button([] {},
                      [&](const ButtonState& state) {
                          // Records the state at each build of the label. The checks read only the
                          // last entry, so they don't depend on how often a pass builds it.
                          seen.push_back(state.pressed);
                          return plainLabel("GO");
                      })
            .id("go");
    });
    s.host.update();
    const Point at = s.host.find("go")->center();
    s.host.pointer(PointerPhase::down, at);
    s.host.update();
    EXPECT_TRUE(seen.back());
    s.host.pointer(PointerPhase::move, {at.x + 300, at.y});
    s.host.update();
    EXPECT_FALSE(seen.back());
    // No second down is sent: the button still holds the press that began on it, so coming back
    // inside shows it pressed again.
    s.host.pointer(PointerPhase::move, at);
    s.host.update();
    EXPECT_TRUE(seen.back());
    // The pointer is still inside here, so this shows that being inside is not enough: the pressed
    // state also needs the pointer to be held down.
    s.host.pointer(PointerPhase::up, at);
    s.host.update();
    EXPECT_FALSE(seen.back());
}

TEST(Buttons, DisabledButtonsNeitherPressNorFire) {
    Screen s;
    int fired = 0;
    bool pressedSeen = false;
    s.host.setScreen("title", [&] {
        return button([&] { ++fired; },
                      [&](const ButtonState& state) {
                          // Keeps a true once seen, so a pressed state in any build fails the
                          // test, even if a later build clears it.
                          pressedSeen = pressedSeen || state.pressed;
                          EXPECT_FALSE(state.enabled);
                          return plainLabel("GO");
                      })
            .disabled(true)
            .keyboardShortcut(Shortcut::defaultAction)
            .id("go");
    });
    // True although nothing fires: the result tells that the element was found, not that an action
    // ran.
    EXPECT_TRUE(s.host.click("go"));
    // The button holds the default shortcut, but while disabled it does not take the key, so the
    // host reports it as unhandled.
    EXPECT_FALSE(s.host.key(Key::returnKey));
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(pressedSeen);
    EXPECT_FALSE(s.host.find("go")->enabled);
}

TEST(Buttons, PressAmountFollowsTheSpringOnTheClock) {
    Screen s;
    // The live label is built first in a pass (while the spring moves, the pictures of the
    // two ends are built after it).
    double amount = -1;
    // Set to true before an update so that only the first label built in that pass, the live one,
    // writes the amount. Without it the pictures of the two ends would overwrite the value.
    bool first = true;
    s.host.setScreen("title", [&] {
        return button([] {},
                      [&](const ButtonState& state) {
                          if (first) amount = state.pressAmount;
                          first = false;
                          return plainLabel("GO");
                      },
                      {.pressAnimation = Animation::spring(0.25, 0.6)})
            .id("go");
    });
    first = true;
    s.host.update();
    s.host.pointer(PointerPhase::down, s.host.find("go")->center());
    first = true;
    s.host.update();
    // The press has started but the clock has not moved since, so the spring is still at its
    // start.
    EXPECT_DOUBLE_EQ(amount, 0);
    EXPECT_EQ(s.host.nextFrameTime(), s.clock.now());  // animating: the next frame is due now
    s.clock.advance(0.125);  // half the response: an underdamped spring is past its target
    first = true;
    s.host.update();
    // By the usual damped-spring formula with response 0.25 and damping 0.6, the amount after
    // 0.125 s is about 1.056. A plain ease that stops at 1 would fail here.
    EXPECT_GT(amount, 1.0);
    s.clock.advance(2);
    first = true;
    s.host.update();
    // The spring has to settle on its target, not just come near it. Once it rests no frame is
    // due, so the host can stay idle until the next input.
    EXPECT_DOUBLE_EQ(amount, 1);
    EXPECT_EQ(s.host.nextFrameTime(), kInfinity);
}

TEST(Slider, DragChangesTheValueAndReportsTheEndOnce) {
    Screen s;
    double value = 0.5;
    std::vector<double> changes;
    int ends = 0;
    s.host.setScreen("settings", [&] {
        return slider({.value = value,
                       .onChange = [&](double v) {
                           value = v;
                           changes.push_back(v);
                       },
                       .onEditingEnd = [&] { ++ends; }})
            .frame({.width = 218})
            .id("musicVolume");
    });
    s.host.update();
    EXPECT_EQ(s.host.find("musicVolume")->value, "50%");
    // The knob's centre travels 200 points over the track (218 less the 18-point knob).
    EXPECT_TRUE(s.host.drag("musicVolume", {60, 0}, 3));
    EXPECT_EQ(ends, 1);
    ASSERT_FALSE(changes.empty());
    // The drag starts at the middle of the track, and the press itself reports the value there
    // before any movement.
    EXPECT_NEAR(changes.front(), 0.5, 1e-9);
    // 60 points of the 200-point travel are 0.3, added to the starting 0.5.
    EXPECT_NEAR(value, 0.8, 1e-9);
    // The body reads a captured variable, so the screen is rebuilt before the element's text is
    // checked.
    s.host.invalidate();
    s.host.update();
    EXPECT_EQ(s.host.find("musicVolume")->value, "80%");
    // 500 points are 2.5 times the whole travel, so the value would fall below zero from any
    // starting point on the track and is held at 0.
    EXPECT_TRUE(s.host.drag("musicVolume", {-500, 0}));
    EXPECT_DOUBLE_EQ(value, 0);
    EXPECT_EQ(ends, 2);
}


TEST(Toggles, FlipOnClick) {
    Screen s;
    bool on = false;
    int picked = 0;
    s.host.setScreen("settings", [&] {
        return vstack({toggle({.isOn = on, .onChange = [&](bool v) { on = v; }, .label = text("Screen shake")})
                           .frame({.width = 300})
                           .id("screenShakeToggle"),
                       segmentedPicker({.segments = {"Today #12", "All-time"},
                                        .selected = picked,
                                        .onChange = [&](int i) { picked = i; }})
                           .frame({.width = 260})
                           .id("leaderboardScope")});
    });
    s.host.update();
    EXPECT_EQ(s.host.find("screenShakeToggle")->value, "0");
    s.host.click("screenShakeToggle");
    EXPECT_TRUE(on);
    s.host.invalidate();
    s.host.update();
    EXPECT_EQ(s.host.find("screenShakeToggle")->value, "1");
    EXPECT_EQ(s.host.find("leaderboardScope")->value, "Today #12");
    // A copy, so the rectangle stays usable whatever the click does to the element tree.
    const Element picker = *s.host.find("leaderboardScope");
    // Three quarters across is the middle of the second of two equal segments: 195 of 260 points,
    // where the second runs from 130 to 260.
    s.host.clickAt({picker.rect.x + picker.rect.width * 0.75, picker.center().y});
    EXPECT_EQ(picked, 1);
}

// Every kind of control, each of whose actions replaces the screen twice over, as ending a
// run and starting the next one does: the screen the input was dispatched to is gone before
// the action returns.
struct ReplacingScreen {
    Screen s;
    std::vector<std::string> log;

    // Logs first, then sets two screens with no update between them, so the second supersedes one
    // that was never updated.
    void replace(const std::string& by) {
        log.push_back(by);
        s.host.setScreen("between", [] { return text("between"); });
        s.host.setScreen("next", [] { return text("next").id("next"); });
    }
    // The body and the actions capture this, so the object must stay where it was built: don't
    // copy or move it. The dialog flag is captured by value because the body can run again after
    // the constructor has returned.
    explicit ReplacingScreen(bool dialog) {
        s.host.setScreen("first", [this, dialog] {
            if (dialog) {
                return confirmationDialog({.title = "Quit?",
                                           .buttons = {{.title = "Quit Run",
                                                        .kind = DialogButton::Kind::destructive,
                                                        .action = [this] { replace("dialog"); },
                                                        .identifier = "quit"}}});
            }
            return vstack({button([this] { replace("button"); }, plainLabel("GO")).keyboardShortcut(Shortcut::cancelAction).id("go"),
                           toggle({.onChange = [this](bool) { replace("toggle"); }, .label = text("Shake")})
                               .frame({.width = 300})
                               .id("toggle"),
                           segmentedPicker({.segments = {"A", "B"}, .onChange = [this](int) { replace("picker"); }})
                               .frame({.width = 260})
                               .id("picker"),
                           slider({.value = 0.5,
                                   .onChange = [this](double) { replace("slider"); },
                                   .onEditingEnd = [this] { log.push_back("slider end"); }})
                               .frame({.width = 218})
                               .id("slider")});
        });
        s.host.update();
    }
};

TEST(Actions, AnActionMayReplaceTheScreenItWasFiredOn) {
    const struct {
        // Both the trace label and the one entry expected in the log, so it must match the string
        // the control's action passes to replace.
        const char* name;
        bool dialog;
        std::function<void(UiHost&)> input;
    } cases[] = {
        {"button", false, [](UiHost& h) { h.click("go"); }},
        {"button", false, [](UiHost& h) { h.key(Key::escape); }},
        {"toggle", false, [](UiHost& h) { h.click("toggle"); }},
        {"picker", false, [](UiHost& h) {
             const Element p = *h.find("picker");
             h.clickAt({p.rect.x + p.rect.width * 0.75, p.center().y});
         }},
        {"slider", false, [](UiHost& h) { h.drag("slider", {60, 0}, 3); }},
        {"dialog", true, [](UiHost& h) { h.click("quit"); }},
        {"dialog", true, [](UiHost& h) { h.key(Key::returnKey); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplacingScreen t(c.dialog);
        // The slider is the hardest case: its first change replaces the screen while the drag
        // still has moves and a release to send. Any of these reaching the old slider would add
        // another "slider" or a "slider end" to the log.
        c.input(t.s.host);
        t.s.host.update();
        EXPECT_EQ(t.s.host.screenName(), "next");
        EXPECT_TRUE(t.s.host.find("next"));
        // The first action replaced the screen: what else the input fired belonged to it.
        EXPECT_EQ(t.log, std::vector<std::string>{c.name});
    }
}

// A screen with a default and a cancel button, and optionally a confirmation on top.
struct ShortcutScreen {
    Screen s;
    std::vector<std::string> log;
    // Set by the QUIT button and cleared by both dialog actions. The body reads it to decide
    // whether to add the dialog, so a change shows only after a rebuild, which press and open do
    // after their input.
    bool confirming = false;

    ShortcutScreen() {
        s.host.setScreen("playing", [this] {
            std::vector<AnyView> layers{
                vstack({button([this] { log.push_back("resume"); }, plainLabel("RESUME"))
                            .keyboardShortcut(Shortcut::cancelAction)
                            .id("pauseResume"),
                        button([this] { log.push_back("restart"); }, plainLabel("RESTART"))
                            .keyboardShortcut(Shortcut::defaultAction)
                            .id("pauseRestart"),
                        button([this] { confirming = true; }, plainLabel("QUIT")).id("pauseQuit")})};
            if (confirming) {
                // Added last, so the dialog lies on top of the pause buttons in the stack.
                layers.push_back(confirmationDialog(
                    {.title = "Quit this run?",
                     .message = "The run ends here.",
                     .buttons = {{.title = "Quit Run", .kind = DialogButton::Kind::destructive,
                                  .action = [this] { log.push_back("quit"); confirming = false; },
                                  .identifier = "confirmQuit"},
                                 {.title = "Keep Playing", .kind = DialogButton::Kind::cancel,
                                  .action = [this] { log.push_back("keep"); confirming = false; },
                                  .identifier = "keepPlaying"}}}));
            }
            return zstack(layers).frame({.maxWidth = kInfinity, .maxHeight = kInfinity});
        });
        s.host.update();
    }
    void press(Key k) {
        s.host.key(k);
        s.host.invalidate();
        s.host.update();
    }
    void open() {
        s.host.click("pauseQuit");
        s.host.invalidate();
        s.host.update();
    }
};

TEST(Shortcuts, ReturnAndEscapeGoToTheTopmostModalFirst) {
    ShortcutScreen t;
    t.press(Key::escape);
    t.press(Key::returnKey);
    EXPECT_EQ(t.log, (std::vector<std::string>{"resume", "restart"}));
    t.open();
    // Stops the test here if the dialog did not open, since the keys below would then reach the
    // pause buttons instead.
    ASSERT_TRUE(t.s.host.find("confirmationDialog"));
    t.press(Key::escape);
    EXPECT_EQ(t.log.back(), "keep");
    EXPECT_FALSE(t.s.host.find("confirmationDialog"));
    t.open();
    // With the dialog open, return runs its destructive button, not RESTART, which holds the
    // default shortcut on the screen below.
    t.press(Key::returnKey);
    EXPECT_EQ(t.log.back(), "quit");
    // One entry for each of the four keys: resume, restart, keep, quit. A key handled by both the
    // dialog and the screen below would add a fifth.
    EXPECT_EQ(t.log.size(), 4u);
}

TEST(Shortcuts, AModalTakesTheClicksOfTheScreenBelow) {
    ShortcutScreen t;
    t.open();
    const Element resume = *t.s.host.find("pauseResume");  // still on screen, under the dimming
    // Clicks by position rather than by identifier, so the layers decide who gets it. The log
    // stays empty only if the point also misses the dialog's own buttons, as both of them log.
    t.s.host.clickAt(resume.center());
    EXPECT_TRUE(t.log.empty());
    t.s.host.click("keepPlaying");
    EXPECT_EQ(t.log, std::vector<std::string>{"keep"});
}

TEST(Shortcuts, KeysWithoutAnActionAreLeftToOthers) {
    Screen s;
    s.host.setScreen("title", [] { return text("nothing to press"); });
    s.host.update();
    // False tells the caller that no control used the key, so it can be handled elsewhere.
    EXPECT_FALSE(s.host.key(Key::returnKey));
    EXPECT_FALSE(s.host.key(Key::escape));
    EXPECT_FALSE(s.host.key(Key::other));
}

}  // namespace
}  // namespace qv::view
