/*
 * Checks how several input sources become one record for a world step. The first tests call merge
 * directly: a longer move wins, a later aim replaces an earlier one unless it is nearly zero, and
 * a button counts if either side has it. The router tests then feed the gamepad, keyboard and
 * mouse, on-screen controls and autopilot through intentForStep, where the order of folding
 * settles ties. Devices are read through callbacks, so a test sets up their state first and then
 * asks for the step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "InputFixtures.h"
#include "scene/input/InputRouter.h"

namespace qv {
namespace {

using namespace inputtest;

InputIntent moving(Vec2 move) {
    InputIntent i;
    i.move = move;
    return i;
}

InputIntent aiming(Vec2 aim, std::optional<double> distance) {
    InputIntent i;
    i.aim = aim;
    i.aimDistance = distance;
    return i;
}

// The whole record is compared with expect, so a case also fails when merge disturbs a field it
// should leave alone.
struct MergeCase {
    const char* name;
    InputIntent into;
    InputIntent source;
    InputIntent expect;
};

TEST(InputMerge, FoldsOneSourceIntoTheStepsRecord) {
    InputIntent both = aiming({0, 1}, 80);
    both.move = {1, 0};
    // Only a strictly longer move replaces the earlier one, so a tie keeps what is there. For aim
    // the later source wins whatever its length, unless it is close to zero: {5e-10, -5e-10} is
    // about 7e-10 long and is dropped, while 1e-9 replaces. A dropped aim takes its distance with
    // it, which is why the 500 never arrives.
    const std::vector<MergeCase> cases = {
        {"longer move wins", moving({0.5, 0}), moving({0, -0.8}), moving({0, -0.8})},
        {"shorter move loses", moving({0, 0.9}), moving({0.3, 0}), moving({0, 0.9})},
        {"equal length keeps the earlier", moving({0, 1}), moving({-1, 0}), moving({0, 1})},
        {"aim with distance replaces", aiming({1, 0}, 30), aiming({0, -1}, 200), aiming({0, -1}, 200)},
        {"aim without distance keeps the old distance", aiming({1, 0}, 30), aiming({0, 1}, std::nullopt),
         aiming({0, 1}, 30)},
        {"zero aim changes nothing", aiming({1, 0}, 30), aiming({0, 0}, 500), aiming({1, 0}, 30)},
        {"a tiny aim counts as zero", aiming({1, 0}, 30), aiming({5e-10, -5e-10}, 2), aiming({1, 0}, 30)},
        {"a small but real aim replaces", aiming({1, 0}, 30), aiming({1e-9, 0}, std::nullopt), aiming({1e-9, 0}, 30)},
        {"into the empty record", InputIntent{}, both, both},
        {"the empty source changes nothing", both, InputIntent{}, both},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // merge writes into its first argument, so it works on a copy of the constant case.
        InputIntent acc = c.into;
        merge(acc, c.source);
        EXPECT_EQ(acc, c.expect);
    }
}

TEST(InputMerge, EveryButtonOfEitherCounts) {
    using Flag = bool InputIntent::*;
    const Flag flags[] = {&InputIntent::attack,       &InputIntent::special,       &InputIntent::specialPressed,
                          &InputIntent::dodgePressed, &InputIntent::potionPressed, &InputIntent::pausePressed};
    for (Flag flag : flags) {
        // The low bit sets the flag in the accumulated record and the next bit sets it in the
        // source: 2 means the source alone has it, and only 0 may give false.
        for (int bits = 0; bits < 4; ++bits) {
            InputIntent acc;
            InputIntent src;
            acc.*flag = (bits & 1) != 0;
            src.*flag = (bits & 2) != 0;
            merge(acc, src);
            EXPECT_EQ(acc.*flag, bits != 0);
        }
    }
}

// Gives the same record at each sample and counts the calls, so a test can tell how often the
// router asked.
struct FixedTouch : TouchInputSource {
    InputIntent record;
    int samples = 0;
    InputIntent sample(const GameWorld&) override {
        ++samples;
        return record;
    }
};

struct RouterFixture : ::testing::Test {
    // Declared before the router because members are built in order and the router's initialiser
    // uses the clock.
    ManualClock clock;
    InputRouter router{std::nullopt, clock.clock()};
    GameWorld world = emptyWorld();
    GamepadState pad;

    void SetUp() override {
        clock.advance(100);
        router.gamepad.controller = [this] { return std::optional<GamepadState>(pad); };
        router.keyboardMouse.isActive = [] { return true; };
        router.keyboardMouse.view = [] { return std::optional<InputViewInfo>(gameView()); };
    }
    // Goes straight to the reader, past any monitors. No release follows, so the key stays held
    // for later steps of the test.
    void key(std::uint16_t code) { router.keyboardMouse.handleEvent(keyDown(code)); }
};

TEST_F(RouterFixture, KeyboardAndGamepadMovingTheLongerWinsAndTheGamepadWinsATie) {
    pad.leftStick = {0, 0.5};
    key(scancode::d);
    InputIntent step = router.intentForStep(world, kFit);
    EXPECT_EQ(step.move, Vec2(1, 0));

    // D is still held, so both moves have length one. The gamepad keeps the tie, as merge does for
    // the record that was folded in first.
    pad.leftStick = {-1, 0};
    step = router.intentForStep(world, kFit);
    EXPECT_EQ(step.move, Vec2(-1, 0));
}

TEST_F(RouterFixture, WhenBothAimTheMouseWins) {
    // The stick gives an aim of (0, 1) without a distance. The mouse is folded in later, so its
    // aim and its distance of 100 both stand.
    pad.rightStick = {0, 1};
    router.keyboardMouse.handleEvent(mouse(InputEvent::Type::mouseMoved, windowPointOver(kPlayer + Vec2{100, 0})));
    const InputIntent step = router.intentForStep(world, kFit);
    EXPECT_DOUBLE_EQ(step.aim.x, 1);
    EXPECT_DOUBLE_EQ(step.aim.y, 0);
    EXPECT_DOUBLE_EQ(step.aimDistance.value(), 100);
}

TEST_F(RouterFixture, OnScreenControlsComeFirstAndEveryButtonCounts) {
    FixedTouch touch;
    touch.record.move = {0, 1};
    touch.record.potionPressed = true;
    // The router gets the address of a local, so touch has to live until the last intentForStep of
    // the test.
    router.touch = &touch;
    pad.leftStick = {1, 0};  // as long: the controls keep their move
    pad.buttonA = true;
    key(scancode::p);
    const InputIntent step = router.intentForStep(world, kFit);
    EXPECT_EQ(touch.samples, 1);
    EXPECT_EQ(step.move, Vec2(0, 1));
    EXPECT_TRUE(step.potionPressed);
    EXPECT_TRUE(step.dodgePressed);
    EXPECT_TRUE(step.pausePressed);
}

TEST_F(RouterFixture, TheAutopilotReplacesEveryDeviceButThePlayerCanStillPause) {
    FixedTouch touch;
    router.touch = &touch;
    router.autopilot = Autopilot::init(Autopilot::Style::normal);
    // A second autopilot of the same style predicts the first. Each router step is paired with one
    // twin update on the same unchanged world; an extra call on either side could let the two
    // drift apart.
    Autopilot twin = Autopilot::init(Autopilot::Style::normal);
    const struct {
        const char* name;
        std::function<void()> press;
        bool pauses;
    } cases[] = {
        {"nothing", [] {}, false},
        {"Escape", [this] { key(scancode::escape); }, true},
        {"P", [this] { key(scancode::p); }, true},
        {"the controller's menu button", [this] { pad.menu = true; }, true},
        {"the controller's dodge and the keyboard's potion", [this] {
             pad.buttonA = true;
             key(scancode::f);
         }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad = {};
        // Also records the menu button as up, so that pressing it next is a fresh edge.
        router.intentForStep(world, kFit);  // the controller's buttons up
        twin.update(world);
        c.press();
        InputIntent expected = twin.update(world);
        // Pause is the one field taken from the player's devices. In the last case the dodge and
        // potion presses must leave the twin's record as it is.
        expected.pausePressed = c.pauses;
        EXPECT_EQ(router.intentForStep(world, kFit), expected);
    }
}

}  // namespace
}  // namespace qv
