/*
 * Checks how controller input becomes a GamepadState, first as a plain conversion and then through
 * SDL. The GamepadReading tests fill a RawGamepad by hand and pass it to gamepadStateFrom, with no
 * device involved. The Controllers tests attach virtual devices, set their axes and buttons, and
 * pump SDL's events into GameControllers, which tracks what is plugged in and which controller is
 * current. Each change must be pumped before it is checked.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/input/GameControllers.h"

namespace qv {
namespace {

RawGamepad rest() { return RawGamepad{}; }

TEST(GamepadReading, SticksAreScaledAndTheirYAxesTurnedUp) {
    RawGamepad raw = rest();
    raw.axes[SDL_CONTROLLER_AXIS_LEFTX] = 32767;
    // The raw range is uneven, -32768 to 32767, yet both ends must read as exactly 1 in size. The
    // sign of y flips, so SDL's negative up becomes +1.
    raw.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;  // SDL: pushed up
    raw.axes[SDL_CONTROLLER_AXIS_RIGHTX] = -32768;
    raw.axes[SDL_CONTROLLER_AXIS_RIGHTY] = 16384;  // SDL: half down
    const GamepadState s = gamepadStateFrom(raw);
    EXPECT_DOUBLE_EQ(s.leftStick.x, 1);
    EXPECT_DOUBLE_EQ(s.leftStick.y, 1);
    EXPECT_DOUBLE_EQ(s.rightStick.x, -1);
    // 16384 is a hair over or exactly half, depending on the divisor, hence the small tolerance.
    EXPECT_NEAR(s.rightStick.y, -0.5, 1e-4);
    EXPECT_DOUBLE_EQ(gamepadStateFrom(rest()).leftStick.x, 0);
}

TEST(GamepadReading, TheDpadIsOneAxisPairWithOppositesCancelling) {
    struct Case {
        std::vector<SDL_GameControllerButton> held;
        double x, y;
    };
    for (const Case& c : {Case{{}, 0, 0}, Case{{SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 1},
                          Case{{SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, -1, -1},
                          Case{{SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 0, 0},
                          Case{{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 1, 0}}) {
        RawGamepad raw = rest();
        // Each direction adds its own step, so left and right held together give -1 + 1 = 0, while
        // down with left gives -1 on both axes.
        for (auto b : c.held) raw.buttons[b] = true;
        const GamepadState s = gamepadStateFrom(raw);
        EXPECT_EQ(s.dpad.x, c.x);
        EXPECT_EQ(s.dpad.y, c.y);
    }
}

TEST(GamepadReading, ATriggerIsPressedFromHalfItsPull) {
    // The cases sit on either side of the threshold: 16382 is still released and 16383, half of
    // 32767 rounded down, is pressed.
    for (auto [value, pressed] : {std::pair{0, false}, std::pair{3000, false}, std::pair{16382, false},
                                  std::pair{16383, true}, std::pair{32767, true}}) {
        RawGamepad raw = rest();
        raw.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = std::int16_t(value);
        raw.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = std::int16_t(value);
        const GamepadState s = gamepadStateFrom(raw);
        EXPECT_EQ(s.leftTrigger, pressed) << value;
        EXPECT_EQ(s.rightTrigger, pressed) << value;
    }
}

TEST(GamepadReading, ButtonsByPositionAndStartAsTheMenu) {
    struct Case {
        SDL_GameControllerButton button;
        // A pointer to member lets the loop below compare every listed field for every button, so
        // a button that also sets a neighbour's field fails.
        bool GamepadState::*field;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, &GamepadState::buttonA},
        {SDL_CONTROLLER_BUTTON_B, &GamepadState::buttonB},
        {SDL_CONTROLLER_BUTTON_X, &GamepadState::buttonX},
        {SDL_CONTROLLER_BUTTON_Y, &GamepadState::buttonY},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &GamepadState::leftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &GamepadState::rightShoulder},
        {SDL_CONTROLLER_BUTTON_START, &GamepadState::menu},
    };
    for (const Case& c : cases) {
        RawGamepad raw = rest();
        raw.buttons[c.button] = true;
        const GamepadState s = gamepadStateFrom(raw);
        for (const Case& other : cases) EXPECT_EQ(s.*other.field, other.field == c.field) << int(c.button);
    }
    RawGamepad raw = rest();
    raw.buttons[SDL_CONTROLLER_BUTTON_BACK] = true;
    raw.buttons[SDL_CONTROLLER_BUTTON_GUIDE] = true;
    EXPECT_FALSE(gamepadStateFrom(raw).menu) << "only START is the menu button";
}

// Virtual controllers stand in for plugged-in ones: SDL announces and maps them like any other.
class Controllers : public ::testing::Test {
protected:
    // The dummy video driver lets the tests run without a display, and it has to be chosen before
    // SDL_Init reads the variable.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    // Runs after the test body, so the local GameControllers is already destroyed when SDL shuts
    // down.
    void TearDown() override { SDL_Quit(); }

    // Empties SDL's event queue into the pads, so that attaching, detaching and input are all
    // handled before the next check.
    static void pump(GameControllers& pads) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handleEvent(e);
    }
    // Returns a device index, negative on failure. The device has SDL's full set of controller
    // axes and buttons and no hats, so the SDL_CONTROLLER_ constants serve directly as its axis
    // and button numbers.
    static int plugIn() {
        return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    }
    // Takes an instance id, not a device index. SDL finds only joysticks that are open, so this
    // works once the pads have handled the plug-in event.
    static SDL_Joystick* joystick(std::int32_t id) { return SDL_JoystickFromInstanceID(id); }
};

TEST_F(Controllers, OpenedAsPluggedInAndReadThroughTheMapping) {
    GameControllers pads;
    // The tests count devices and rely on their indices, so a real controller would upset them;
    // stop here with a clear message instead.
    ASSERT_EQ(pads.count(), 0u) << "a real controller is plugged into this machine";
    const int device = plugIn();
    ASSERT_GE(device, 0) << SDL_GetError();
    pump(pads);
    ASSERT_EQ(pads.count(), 1u);
    // The index is a place in SDL's current list and may shift when a device leaves; the instance
    // id stays with the controller while it is plugged in.
    const std::int32_t id = SDL_JoystickGetDeviceInstanceID(device);
    EXPECT_EQ(pads.currentId(), id);

    SDL_Joystick* joy = joystick(id);
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    // The virtual setters only store values; this update turns them into events, which pump then
    // delivers.
    SDL_JoystickUpdate();
    pump(pads);
    EXPECT_EQ(pads.currentId(), id) << "the controller just used";
    const auto state = pads.current();
    ASSERT_TRUE(state.has_value());
    EXPECT_DOUBLE_EQ(state->leftStick.y, 1);
    EXPECT_TRUE(state->rightTrigger);
    EXPECT_FALSE(state->leftTrigger);
    EXPECT_TRUE(state->menu);

    SDL_JoystickDetachVirtual(device);
    pump(pads);
    EXPECT_EQ(pads.count(), 0u);
}

TEST_F(Controllers, TheLastUsedIsCurrentAndTheFirstStandsInWhenItLeaves) {
    GameControllers pads;
    ASSERT_EQ(pads.count(), 0u) << "a real controller is plugged into this machine";
    EXPECT_FALSE(pads.current().has_value());
    ASSERT_GE(plugIn(), 0);
    ASSERT_GE(plugIn(), 0);
    pump(pads);
    ASSERT_EQ(pads.count(), 2u);
    const std::int32_t first = SDL_JoystickGetDeviceInstanceID(0);
    const std::int32_t second = SDL_JoystickGetDeviceInstanceID(1);
    EXPECT_EQ(pads.currentId(), first) << "until one is used, the first plugged in";

    // A small drift is not use; a press is.
    SDL_JoystickSetVirtualAxis(joystick(second), SDL_CONTROLLER_AXIS_LEFTX, 2000);
    SDL_JoystickUpdate();
    pump(pads);
    // 2000 out of 32767 is about 6 percent of the stick's travel, too little to make the second
    // controller current.
    EXPECT_EQ(pads.currentId(), first);
    SDL_JoystickSetVirtualButton(joystick(second), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickUpdate();
    pump(pads);
    EXPECT_EQ(pads.currentId(), second);
    EXPECT_TRUE(pads.current()->buttonA);

    // The second device goes first, so index 0 still names the first one when it is detached
    // below.
    SDL_JoystickDetachVirtual(1);
    pump(pads);
    EXPECT_EQ(pads.count(), 1u);
    EXPECT_EQ(pads.currentId(), first);
    // The held button belonged to the controller that left; its state must not carry over to the
    // one standing in.
    EXPECT_FALSE(pads.current()->buttonA);
    SDL_JoystickDetachVirtual(0);
    pump(pads);
    EXPECT_FALSE(pads.current().has_value());
}

}  // namespace
}  // namespace qv
