/*
 * Feeds hand-made key, mouse and focus events to a KeyboardMouseInput and checks what each poll
 * reports and which events are swallowed. Events change held keys, held buttons, press latches and
 * the mouse point; a poll turns these into an intent and uses up the latches. Callbacks tell the
 * reader whether play is active and which view it serves, and a manual clock decides when the
 * mouse counts as idle. Events therefore come before the poll that should see them, and loops over
 * cases call reset so that nothing stays held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "InputFixtures.h"
#include "scene/input/InputRouter.h"

namespace qv {
namespace {

using namespace inputtest;
using Type = InputEvent::Type;
namespace sc = scancode;

struct KeyboardMouse : ::testing::Test {
    ManualClock clock;
    KeyboardMouseInput reader{clock.clock()};
    // Read by the callbacks at the time of the call, so setting active to false pauses play and
    // emptying view takes the game's view away, with nothing to reinstall.
    bool active = true;
    std::optional<InputViewInfo> view = gameView();
    GameWorld world = emptyWorld();

    void SetUp() override {
        clock.advance(1000);
        reader.isActive = [this] { return active; };
        reader.view = [this] { return view; };
    }
    InputIntent poll() { return reader.poll(world, kFit); }
    // An empty result means the reader swallowed the event; otherwise the event comes back and
    // goes on to the rest of the program.
    std::optional<InputEvent> send(const InputEvent& e) { return reader.handleEvent(e); }
    // Aims by a world point, going through the window point that kFit maps back to it. The player
    // at (480, 288) lies at window point (640, 360), the middle of the view.
    void moveMouseOver(Vec2 worldPoint) { send(mouse(Type::mouseMoved, windowPointOver(worldPoint))); }
};

struct KeyMoveCase {
    std::vector<std::uint16_t> held;
    Vec2 expect;
};

TEST_F(KeyboardMouse, HeldKeysMoveWithDiagonalsOfLengthOne) {
    const double h = std::sqrt(0.5);
    // Opposite keys cancel and two keys for one direction count once: W with Up is still (0, 1),
    // and W, S and A together leave only (-1, 0). What remains is then cut to length one.
    const std::vector<KeyMoveCase> cases = {
        {{}, {0, 0}},
        {{sc::w}, {0, 1}},
        {{sc::up}, {0, 1}},
        {{sc::s}, {0, -1}},
        {{sc::down}, {0, -1}},
        {{sc::a}, {-1, 0}},
        {{sc::left}, {-1, 0}},
        {{sc::d}, {1, 0}},
        {{sc::right}, {1, 0}},
        {{sc::w, sc::s}, {0, 0}},
        {{sc::up, sc::s}, {0, 0}},
        {{sc::a, sc::right}, {0, 0}},
        {{sc::w, sc::up}, {0, 1}},
        {{sc::w, sc::d}, {h, h}},
        {{sc::s, sc::left}, {-h, -h}},
        {{sc::w, sc::s, sc::a}, {-1, 0}},
        {{sc::w, sc::s, sc::a, sc::d}, {0, 0}},
    };
    for (const KeyMoveCase& c : cases) {
        // No releases are sent, so this is what lets go of the last case's keys.
        reader.reset();
        for (std::uint16_t code : c.held) send(keyDown(code));
        const InputIntent in = poll();
        EXPECT_NEAR(in.move.x, c.expect.x, 1e-12);
        EXPECT_NEAR(in.move.y, c.expect.y, 1e-12);
        EXPECT_FALSE(in.attack);
    }
}

TEST_F(KeyboardMouse, WAndDGiveTheUnitDiagonal) {
    send(keyDown(sc::w));
    send(keyDown(sc::d));
    const InputIntent in = poll();
    // A written-out number, so this check does not share the computed square root used in the
    // table above.
    EXPECT_NEAR(in.move.x, 0.7071, 1e-4);
    EXPECT_NEAR(in.move.y, 0.7071, 1e-4);
}

struct LatchCase {
    std::uint16_t code;
    bool InputIntent::*pressed;  // the press the key makes, or null
    bool InputIntent::*held;     // what it holds, or null
};

TEST_F(KeyboardMouse, EachGameKeyPressesOnceAndHoldsWhatItHolds) {
    const std::vector<LatchCase> cases = {
        {sc::j, nullptr, &InputIntent::attack},
        {sc::k, &InputIntent::specialPressed, &InputIntent::special},
        {sc::e, &InputIntent::specialPressed, &InputIntent::special},
        {sc::l, &InputIntent::dodgePressed, nullptr},
        {sc::space, &InputIntent::dodgePressed, nullptr},
        {sc::f, &InputIntent::potionPressed, nullptr},
        {sc::q, &InputIntent::potionPressed, nullptr},
        {sc::p, &InputIntent::pausePressed, nullptr},
        {sc::escape, &InputIntent::pausePressed, nullptr},
    };
    const std::vector<bool InputIntent::*> presses = {&InputIntent::specialPressed, &InputIntent::dodgePressed,
                                                      &InputIntent::potionPressed, &InputIntent::pausePressed};
    for (const LatchCase& c : cases) {
        SCOPED_TRACE(c.code);
        reader.reset();
        EXPECT_FALSE(send(keyDown(c.code)).has_value()) << "a game key is swallowed";
        // The press shows at the first poll only, while the held flag shows at all three. A repeat
        // arrives before the second poll and must not set the latch again.
        for (int step = 0; step < 3; ++step) {
            if (step == 1) {
                EXPECT_FALSE(send(keyDown(c.code, {}, true)).has_value()) << "so are its repeats";
            }
            const InputIntent in = poll();
            // Checks every press flag, so a key that triggers a second action fails too. J makes
            // no press, so for it all four stay false.
            for (auto press : presses) EXPECT_EQ(in.*press, step == 0 && press == c.pressed);
            if (c.held) {
                EXPECT_TRUE(in.*c.held);
            }
        }
        EXPECT_FALSE(send(keyUp(c.code)).has_value());
        const InputIntent after = poll();
        // Letting the key go ends the hold by the very next poll.
        EXPECT_FALSE(after.attack || after.special);
    }
}

TEST_F(KeyboardMouse, HoldingSpaceDodgesOnceHoweverLongItIsHeld) {
    send(keyDown(sc::space));
    int dodges = poll().dodgePressed ? 1 : 0;
    for (int i = 0; i < 120; ++i) {
        // Sends 40 repeats over the 120 polls, none of which may count as a new press.
        if (i % 3 == 0) send(keyDown(sc::space, {}, true));
        dodges += poll().dodgePressed ? 1 : 0;
    }
    EXPECT_EQ(dodges, 1);
    // The key is still recorded as down, so the single dodge is not the result of the reader
    // having dropped it.
    EXPECT_TRUE(reader.keys.count(sc::space));
}

TEST_F(KeyboardMouse, APressMadeBetweenStepsIsDeliveredOnceAtTheNextStep) {
    // Press and release both come before a poll. The latch keeps the press alive after the key has
    // left the held set, and the first poll uses it up.
    send(keyDown(sc::f));
    send(keyUp(sc::f));
    EXPECT_TRUE(poll().potionPressed);
    EXPECT_FALSE(poll().potionPressed);
}

TEST_F(KeyboardMouse, CtrlCombinationsPassThroughAndHoldNothing) {
    // Shift together with Ctrl is still a combination, although Shift alone belongs to the game.
    for (Modifiers mods : {kCtrl, Modifiers{.gui = true}, Modifiers{.shift = true, .control = true}}) {
        reader.reset();
        const auto passed = send(keyDown(sc::d, mods));
        ASSERT_TRUE(passed.has_value());
        EXPECT_EQ(*passed, keyDown(sc::d, mods));
        EXPECT_TRUE(send(keyDown(sc::p, mods)).has_value());
        const InputIntent in = poll();
        EXPECT_EQ(in.move, Vec2(0, 0));
        EXPECT_FALSE(in.pausePressed);
        // A key kept here would send the player walking right after a menu shortcut.
        EXPECT_TRUE(reader.keys.empty());
    }
    // A plain D is the game's.
    EXPECT_FALSE(send(keyDown(sc::d)).has_value());
    EXPECT_EQ(poll().move, Vec2(1, 0));
}

TEST_F(KeyboardMouse, KeysThatAreNotTheGamesPassOn) {
    const std::uint16_t g = 10;
    EXPECT_TRUE(send(keyDown(g)).has_value());
    // The release passes on as well, so the rest of the program sees both halves of the key press.
    EXPECT_TRUE(send(keyUp(g)).has_value());
    EXPECT_TRUE(reader.keys.empty());
    EXPECT_EQ(poll(), InputIntent{});
}

TEST_F(KeyboardMouse, EachPressOfShiftDodgesOnce) {
    struct Step {
        InputEvent event;
        bool dodge;  // at the poll after it
    };
    // One reader runs through all the rows without a reset, so each row depends on those before
    // it. The two Shift keys act as one: right goes down and dodges, left joins and right leaves
    // without a dodge, and only after both are up does a press count again.
    const std::vector<Step> steps = {
        {keyDown(sc::leftShift, kShift), true},
        {keyDown(sc::leftShift, kShift, true), false},  // held: no more
        {keyUp(sc::leftShift), false},
        {keyDown(sc::leftShift, kShift), true},  // the second press
        {keyUp(sc::leftShift), false},
        {keyDown(sc::rightShift, kShift), true},        // either Shift
        {keyDown(sc::leftShift, kShift), false},        // both: still one Shift held
        {keyUp(sc::rightShift, kShift), false},         // the left one is still down
        {keyUp(sc::leftShift), false},
        {keyDown(sc::leftShift, kShift), true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Unlike the other game keys, Shift is used and passed on at the same time.
        EXPECT_TRUE(send(steps[i].event).has_value()) << "Shift goes on to the rest of the program";
        EXPECT_EQ(poll().dodgePressed, steps[i].dodge);
    }
}

// Each case presses something while playing, releases it while the run is paused and checks
// it is not held once play resumes.
struct ReleaseCase {
    const char* name;
    InputEvent press;
    InputEvent release;
};

TEST_F(KeyboardMouse, ReleasedWhilePausedIsNotHeldAfterwards) {
    // Lies at window point (702.5, 360), well away from the pause button, so the left click
    // attacks.
    const WindowPoint at = windowPointOver(kPlayer + Vec2{50, 0});
    const std::vector<ReleaseCase> cases = {
        {"key", keyDown(sc::j), keyUp(sc::j)},
        {"movement key", keyDown(sc::w), keyUp(sc::w)},
        {"left mouse", mouse(Type::leftMouseDown, at), mouse(Type::leftMouseUp, at)},
        {"right mouse", mouse(Type::rightMouseDown, at), mouse(Type::rightMouseUp, at)},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        reader.reset();
        active = true;
        send(c.press);
        InputIntent in = poll();
        // Makes sure the press took effect first; otherwise the checks after the pause would pass
        // without proving anything.
        EXPECT_TRUE(in.attack || in.special || in.move.y == 1);
        active = false;
        // The reader hands the release back but still takes note of it. Ignoring it would leave
        // the key or button held once play resumes.
        EXPECT_TRUE(send(c.release).has_value()) << "events pass on while paused";
        active = true;
        in = poll();
        EXPECT_FALSE(in.attack);
        EXPECT_FALSE(in.special);
        EXPECT_EQ(in.move, Vec2(0, 0));
    }
}

TEST_F(KeyboardMouse, ShiftReleasedWhilePausedDodgesAgainOnTheNextPress) {
    send(keyDown(sc::leftShift, kShift));
    EXPECT_TRUE(poll().dodgePressed);
    active = false;
    send(keyUp(sc::leftShift));
    active = true;
    // If this were still set, the next press would look like a second key joining a held Shift and
    // would not dodge.
    EXPECT_FALSE(reader.shiftDown);
    send(keyDown(sc::leftShift, kShift));
    EXPECT_TRUE(poll().dodgePressed);
}

TEST_F(KeyboardMouse, NothingPressedWhilePausedIsReplayed) {
    active = false;
    for (std::uint16_t code : {sc::w, sc::j, sc::space, sc::p, sc::leftShift}) {
        // These keys pass on here although most are swallowed during play, so menus can use them
        // while the run is paused.
        const auto passed = send(keyDown(code, code == sc::leftShift ? kShift : Modifiers{}));
        EXPECT_TRUE(passed.has_value());
    }
    send(mouse(Type::leftMouseDown, windowPointOver(kPlayer)));
    send(mouse(Type::rightMouseDown, windowPointOver(kPlayer)));
    active = true;
    // Comparing the whole record shows that no press was latched and no key or button was taken as
    // held.
    EXPECT_EQ(poll(), InputIntent{});
}

TEST_F(KeyboardMouse, EventsOfAnotherWindowOrWithoutAViewAreNotTheGames) {
    InputEvent other = keyDown(sc::w);
    // Differs from the view's window, which is kWindow, or 1.
    other.windowId = 2;
    EXPECT_TRUE(send(other).has_value());
    view.reset();
    EXPECT_TRUE(send(keyDown(sc::d)).has_value());
    EXPECT_TRUE(reader.keys.empty());
    // Two windowless sides count as the same window.
    view = gameView();
    view->windowId = 0;
    other.windowId = 0;
    EXPECT_FALSE(send(other).has_value());
    EXPECT_EQ(poll().move, Vec2(0, 1));
}

TEST_F(KeyboardMouse, LosingFocusReleasesEverything) {
    // Focus can be lost during play or while paused, and both must release everything.
    for (bool activeWhenLost : {true, false}) {
        SCOPED_TRACE(activeWhenLost);
        active = true;
        // Nothing is polled before the focus goes, so the presses are still waiting in their
        // latches and have to be dropped along with the held keys.
        for (std::uint16_t code : {sc::w, sc::d, sc::j, sc::k, sc::space, sc::f, sc::p}) send(keyDown(code));
        send(keyDown(sc::leftShift, kShift));
        send(mouse(Type::rightMouseDown, windowPointOver(kPlayer + Vec2{0, 100})));
        send(mouse(Type::leftMouseDown, windowPointOver(kPlayer + Vec2{0, 100})));
        // Losing focus is not a mouse movement, so the last point and the time of the last move
        // must both come through unchanged.
        const auto point = reader.mouseScenePoint;
        const double moved = reader.lastMouseMove;
        active = activeWhenLost;
        EXPECT_TRUE(send(InputEvent::focus(Type::focusLost, kWindow)).has_value());
        active = true;
        EXPECT_TRUE(reader.keys.empty());
        EXPECT_FALSE(reader.leftMouse || reader.rightMouse || reader.shiftDown);
        EXPECT_FALSE(reader.latchDodge || reader.latchPotion || reader.latchSpecial || reader.latchPause);
        EXPECT_EQ(reader.mouseScenePoint, point);
        EXPECT_EQ(reader.lastMouseMove, moved);
        const InputIntent in = poll();
        EXPECT_EQ(in.move, Vec2(0, 0));
        EXPECT_FALSE(in.attack || in.special || in.specialPressed || in.dodgePressed || in.potionPressed ||
                     in.pausePressed);
    }
}

struct ClickCase {
    const char* name;
    Vec2 scene;    // where the click lands, in scene points
    double ui;     // the display's scale
    bool hasHud;
    bool pauses;   // otherwise it attacks
};

TEST_F(KeyboardMouse, AClickOnThePauseButtonPausesAndABesideItAttacks) {
    // The button sits at (1240, 680): at ui 1 its square spans 1208 ≤ x < 1272, 648 ≤ y < 712.
    const std::vector<ClickCase> cases = {
        {"centre", {1240, 680}, 1, true, true},
        {"left edge", {1208, 680}, 1, true, true},
        {"bottom edge", {1240, 648}, 1, true, true},
        {"just left", {1207.9, 680}, 1, true, false},
        {"just below", {1240, 647.9}, 1, true, false},
        {"right edge", {1272, 680}, 1, true, false},
        {"beside it", {1190, 680}, 1, true, false},
        {"beside it at a larger ui", {1200, 680}, 1.45, true, true},
        {"inside it at a smaller ui", {1215, 680}, 0.72, true, false},
        {"no display", {1240, 680}, 1, false, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        reader.reset();
        // Built anew because the case without a display removes the button, and the next line
        // needs one to write to.
        view = gameView();
        view->pauseButton->ui = c.ui;
        if (!c.hasHud) view->pauseButton.reset();
        // Scene points count upwards and window points downwards, so a scene height of 680 becomes
        // a window y of 40.
        const WindowPoint at{c.scene.x, 720 - c.scene.y};
        EXPECT_FALSE(send(mouse(Type::leftMouseDown, at)).has_value());
        const InputIntent in = poll();
        EXPECT_EQ(in.pausePressed, c.pauses);
        // A click does one or the other: a hit on the button must not also swing.
        EXPECT_EQ(in.attack, !c.pauses);
        // The release passes on even though the press was swallowed, and it still ends the held
        // attack.
        EXPECT_TRUE(send(mouse(Type::leftMouseUp, at)).has_value());
        EXPECT_FALSE(poll().attack);
    }
}

TEST_F(KeyboardMouse, TheRightButtonHoldsAndPressesTheSpecial) {
    EXPECT_FALSE(send(mouse(Type::rightMouseDown, windowPointOver(kPlayer + Vec2{0, 50}))).has_value());
    InputIntent in = poll();
    EXPECT_TRUE(in.special);
    EXPECT_TRUE(in.specialPressed);
    in = poll();
    // The hold lasts for as long as the button is down, while the press belongs to the first poll
    // alone.
    EXPECT_TRUE(in.special);
    EXPECT_FALSE(in.specialPressed);
}

struct MouseAimCase {
    Vec2 offset;  // of the mouse's world point from the player
    bool aims;
};

TEST_F(KeyboardMouse, TheMouseAimsFromBeyondFourPoints) {
    // Distance from the player decides, and exactly four is still too close. {3, 2} is about 3.6
    // away and gives no aim, while 4.8 does.
    const std::vector<MouseAimCase> cases = {
        {{0, 0}, false},   {{3, 2}, false},   {{4, 0}, false},      {{0, -4}, false},
        {{4.8, 0}, true},  {{10, 0}, true},   {{-300, 200}, true},  {{0, 250}, true},
    };
    for (const MouseAimCase& c : cases) {
        SCOPED_TRACE(c.offset.x);
        moveMouseOver(kPlayer + c.offset);
        const InputIntent in = poll();
        if (!c.aims) {
            // Both must be missing: a distance without a direction would mean nothing to whoever
            // reads the record.
            EXPECT_EQ(in.aim, Vec2(0, 0));
            EXPECT_FALSE(in.aimDistance.has_value());
            continue;
        }
        const double d = c.offset.length();
        // Stops the test here if there is no distance, since the next line reads it directly.
        ASSERT_TRUE(in.aimDistance.has_value());
        EXPECT_NEAR(*in.aimDistance, d, 1e-9);
        EXPECT_NEAR(in.aim.x, c.offset.x / d, 1e-12);
        EXPECT_NEAR(in.aim.y, c.offset.y / d, 1e-12);
    }
}

TEST_F(KeyboardMouse, TheMousePointIsKeptOnlyInsideAViewWithAScene) {
    send(mouse(Type::mouseMoved, {-1, 100}));
    // The far edge is outside: a view 720 high covers y from 0 up to but not including 720.
    send(mouse(Type::mouseMoved, {100, 720}));
    EXPECT_FALSE(reader.mouseScenePoint.has_value());
    view->hasScene = false;
    send(mouse(Type::mouseMoved, {100, 100}));
    EXPECT_FALSE(reader.mouseScenePoint.has_value());
    view->hasScene = true;
    // The point {10, 20} is now the view's top left corner. Taking off the origin gives (0, 0),
    // and flipping y within the height of 360 gives the scene point (0, 360).
    view->frame = {10, 20, 640, 360};  // the view set into its window
    send(mouse(Type::mouseMoved, {10, 20}));
    EXPECT_EQ(reader.mouseScenePoint, Vec2(0, 360));
    EXPECT_EQ(reader.lastMouseMove, clock.now());
}

TEST_F(KeyboardMouse, IdleMouseLetsAHeldAttackAimAtTheNearestEnemy) {
    // The nearer enemy comes second, so taking the first in the list would give a distance of 200
    // and fail.
    world.enemies = {enemyAt(kPlayer + Vec2{200, 0}, 1), enemyAt(kPlayer + Vec2{100, 0}, 2)};
    world.enemies.push_back(enemyAt(kPlayer + Vec2{0, 50}, 3));
    world.enemies.back().spawnTimer = 0.85;  // still appearing: not a target
    moveMouseOver(kPlayer + Vec2{0, 200});
    send(keyDown(sc::j));

    struct Moment {
        double after;  // seconds since the last mouse move
        Vec2 aim;
    };
    // At 2.999 seconds the mouse above the player still aims; at exactly 3 the enemy on the right
    // takes over. The times must rise, since the clock is only moved forward between them.
    for (const Moment& m : {Moment{0, {0, 1}}, Moment{2.999, {0, 1}}, Moment{3, {1, 0}}, Moment{60, {1, 0}}}) {
        SCOPED_TRACE(m.after);
        // Advances by what is still lacking: wanted idle time minus the idle time so far, so going
        // from 2.999 to 3 adds about 0.001.
        clock.advance(m.after - (clock.now() - reader.lastMouseMove));
        const InputIntent in = poll();
        EXPECT_NEAR(in.aim.x, m.aim.x, 1e-12);
        EXPECT_NEAR(in.aim.y, m.aim.y, 1e-12);
        // Tells the two sources apart by distance as well: 100 is the nearest enemy and 200 is the
        // mouse.
        EXPECT_NEAR(in.aimDistance.value(), m.aim.x == 1 ? 100 : 200, 1e-9);
    }

    // Idle without attack or special: no aim at all.
    send(keyUp(sc::j));
    // The old mouse point is still known but no longer used, and the enemies alone do not bring in
    // an aim.
    EXPECT_EQ(poll().aim, Vec2(0, 0));

    // Moving the mouse returns to mouse aim at once.
    send(keyDown(sc::k));
    // The move restarts the idle time, so the mouse takes the aim back from the enemies although
    // the special is held.
    moveMouseOver(kPlayer + Vec2{-40, 0});
    EXPECT_NEAR(poll().aim.x, -1, 1e-12);
}

TEST_F(KeyboardMouse, AHeldMouseButtonKeepsMouseAim) {
    world.enemies = {enemyAt(kPlayer + Vec2{100, 0})};
    for (Type button : {Type::leftMouseDown, Type::rightMouseDown}) {
        reader.reset();
        send(mouse(button, windowPointOver(kPlayer + Vec2{0, -60})));
        // Well past the three seconds of idling. A held key would now aim at the enemy on the
        // right, but a held mouse button keeps the aim on the pointer below. The click alone set
        // that point; no move was sent.
        clock.advance(10);
        const InputIntent in = poll();
        EXPECT_NEAR(in.aim.y, -1, 1e-12);
        EXPECT_NEAR(in.aimDistance.value(), 60, 1e-9);
    }
}

TEST_F(KeyboardMouse, BeforeTheMouseMovesAttackingAimsByItself) {
    world.enemies = {enemyAt(kPlayer + Vec2{0, -120})};
    EXPECT_FALSE(reader.mouseScenePoint.has_value());
    // An enemy is there, but without a held attack or special nothing asks for an aim.
    EXPECT_EQ(poll().aim, Vec2(0, 0));
    send(keyDown(sc::e));
    const InputIntent in = poll();
    EXPECT_NEAR(in.aim.y, -1, 1e-12);
    EXPECT_NEAR(in.aimDistance.value(), 120, 1e-9);
    // And with nobody in range it gives no aim.
    world.enemies.clear();
    // E is still down, so it is the missing target and not a released key that leaves the aim at
    // zero.
    EXPECT_EQ(poll().aim, Vec2(0, 0));
}

TEST_F(KeyboardMouse, AttachInstallsOneMonitorAndDetachRemovesItAndResets) {
    InputMonitors monitors;
    reader.attach(monitors);
    // Attaching again must not add a second handler, which would see each event twice.
    reader.attach(monitors);
    EXPECT_EQ(monitors.size(), 1u);
    EXPECT_FALSE(monitors.dispatch(keyDown(sc::w)).has_value());
    EXPECT_TRUE(monitors.dispatch(keyDown(sc::w, kCtrl)).has_value());
    EXPECT_TRUE(reader.keys.count(sc::w));
    // Detaching also lets go of W, since its release would no longer reach the reader. The second
    // call has to be harmless.
    reader.detach();
    reader.detach();
    EXPECT_EQ(monitors.size(), 0u);
    EXPECT_TRUE(reader.keys.empty());
    EXPECT_TRUE(monitors.dispatch(keyDown(sc::w)).has_value());
    {
        // Leaves scope while still attached, so its destructor has to take the handler out;
        // otherwise monitors would call into a destroyed reader.
        KeyboardMouseInput shortLived;
        shortLived.attach(monitors);
        EXPECT_EQ(monitors.size(), 1u);
    }
    EXPECT_EQ(monitors.size(), 0u) << "a reader that goes leaves no handler behind";
}

TEST_F(KeyboardMouse, ResetKeepsTheMousePoint) {
    moveMouseOver(kPlayer + Vec2{50, 0});
    send(keyDown(sc::space));
    // The dodge has not been polled yet, so reset has a waiting latch to drop. The mouse point
    // stays because the pointer has not moved, and aiming can go on from it.
    reader.reset();
    EXPECT_TRUE(reader.mouseScenePoint.has_value());
    EXPECT_FALSE(poll().dodgePressed);
}

}  // namespace
}  // namespace qv
