/*
 * Checks how inputEventFrom translates SDL events to InputEvent. Small builders fill in the SDL
 * fields that matter and leave the rest zero; the result is compared with an InputEvent made by
 * hand, or must be empty for events that are not game input. Window id 3 runs through the builders
 * and the expected values, so a lost id shows as a mismatch.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/input/Scancode.h"
#include "platform/input/SdlInput.h"

namespace qv {
namespace {

using Type = InputEvent::Type;

// The pressed state follows from the type, so the two cannot contradict each other: anything but
// SDL_KEYDOWN counts as released.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint16 mod, bool repeat, Uint32 window = 3) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    // The key symbol depends on the keyboard layout. It is filled in as in a real event, but the
    // expected values are made from the scancode alone.
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    return e;
}

// The default which of 0 stands for an ordinary mouse. SDL also makes mouse events out of touches
// and marks those with SDL_TOUCH_MOUSEID, which a test passes to see them left out.
SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 3;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 3;
    e.window.event = what;
    return e;
}

TEST(SdlInput, KeysCarryTheirScancodeRepeatAndModifiers) {
    struct Case {
        SDL_Event event;
        InputEvent expect;
    };
    // Left and right modifiers fold into one flag: KMOD_LCTRL gives control, KMOD_RGUI gives gui.
    // Num lock is dropped. The flags come from keysym.mod and not from the key itself, so left
    // shift going up with KMOD_LALT expects alt and no shift.
    const std::vector<Case> cases = {
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, KMOD_NONE, false),
         InputEvent::key(Type::keyDown, scancode::w, {}, false, 3)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, KMOD_NONE, true),
         InputEvent::key(Type::keyDown, scancode::space, {}, true, 3)},
        {keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE, KMOD_NUM, false),
         InputEvent::key(Type::keyUp, scancode::escape, {}, false, 3)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, KMOD_LCTRL, false),
         InputEvent::key(Type::keyDown, scancode::d, {.control = true}, false, 3)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, KMOD_RGUI, false),
         InputEvent::key(Type::keyDown, scancode::d, {.gui = true}, false, 3)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, false),
         InputEvent::key(Type::keyDown, scancode::rightShift, {.shift = true}, false, 3)},
        {keyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_LALT, false),
         InputEvent::key(Type::keyUp, scancode::leftShift, {.alt = true}, false, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.key.keysym.scancode);
        EXPECT_EQ(inputEventFrom(c.event), std::optional<InputEvent>(c.expect));
    }
}

TEST(SdlInput, LeftAndRightButtonsAndMotionInWindowPoints) {
    EXPECT_EQ(inputEventFrom(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)),
              InputEvent::mouse(Type::leftMouseDown, {10, 20}, 3));
    EXPECT_EQ(inputEventFrom(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21)),
              InputEvent::mouse(Type::leftMouseUp, {11, 21}, 3));
    EXPECT_EQ(inputEventFrom(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0)),
              InputEvent::mouse(Type::rightMouseDown, {0, 0}, 3));
    EXPECT_EQ(inputEventFrom(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5)),
              InputEvent::mouse(Type::rightMouseUp, {5, 5}, 3));
    EXPECT_FALSE(inputEventFrom(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5)).has_value());
    EXPECT_FALSE(inputEventFrom(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)).has_value())
        << "touches are the on-screen controls' business";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = 3;
    motion.motion.x = 640;
    motion.motion.y = 7;
    motion.motion.state = SDL_BUTTON_LMASK;  // dragging is moving
    EXPECT_EQ(inputEventFrom(motion), InputEvent::mouse(Type::mouseMoved, {640, 7}, 3));
}

TEST(SdlInput, FocusLossMinimisingAndHidingAllLoseFocus) {
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        EXPECT_EQ(inputEventFrom(windowEvent(what)), InputEvent::focus(Type::focusLost, 3));
    }
    EXPECT_EQ(inputEventFrom(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), InputEvent::focus(Type::focusGained, 3));
    // A window event that says nothing of focus gives no input event, and neither does quit, so
    // whoever reads SDL's queue learns nothing of them from inputEventFrom.
    EXPECT_FALSE(inputEventFrom(windowEvent(SDL_WINDOWEVENT_RESIZED)).has_value());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(inputEventFrom(quit).has_value());
}

// The numbers are SDL's scancodes, which follow the USB HID usage codes. W stays 26 even on a
// layout that prints another letter on that key.
TEST(SdlInput, ScancodesAreLayoutFree) {
    // The game's keys are physical positions: the same scancodes whatever the letters say.
    EXPECT_EQ(scancode::w, 26);
    EXPECT_EQ(scancode::s, 22);
    EXPECT_EQ(scancode::a, 4);
    EXPECT_EQ(scancode::d, 7);
    EXPECT_EQ(scancode::up, 82);
    EXPECT_EQ(scancode::escape, 41);
}

}  // namespace
}  // namespace qv
