/*
 * Feeds hand-made SDL events to dispatchSdlEvent and checks both its return value, true when the
 * interface took the event, and the counters raised by the button actions. Each dispatch test
 * builds its own UiHost, sets a screen and updates it before sending events. The last test instead
 * sends text through the clipboard, with SDL's video subsystem running.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/dispatch/Clock.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/SdlEventDispatch.h"
#include "platform/ui/UiHost.h"

namespace qv::view {
namespace {

SDL_Event mouseButton(Uint32 type, Point at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    return e;
}

// The zeroed event stands for a first press with no modifiers; tests set repeat or mod on the
// result to vary it.
SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

TEST(SdlEventDispatch, ClicksAndShortcutKeysReachTheInterface) {
    ManualClock clock;
    UiHost host({.windowPoints = {300, 200}, .clock = clock.clock()});
    int played = 0, backs = 0;
    host.setScreen("title", [&] {
        return hstack({button([&] { ++played; }, text("PLAY").padding(12)).keyboardShortcut(Shortcut::defaultAction).id("play"),
                       button([&] { ++backs; }, text("BACK").padding(12)).keyboardShortcut(Shortcut::cancelAction).id("back")});
    });
    host.update();
    const Point at = host.find("play")->center();
    EXPECT_TRUE(dispatchSdlEvent(host, mouseButton(SDL_MOUSEBUTTONDOWN, at)));
    EXPECT_TRUE(dispatchSdlEvent(host, mouseButton(SDL_MOUSEBUTTONUP, at)));
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(dispatchSdlEvent(host, keyDown(SDLK_RETURN)));
    EXPECT_TRUE(dispatchSdlEvent(host, keyDown(SDLK_ESCAPE)));
    EXPECT_FALSE(dispatchSdlEvent(host, keyDown(SDLK_w)));  // left to the game
    // Differs from the accepted Return only in its repeat flag, so played stays at 2: one click
    // and one key press.
    SDL_Event repeated = keyDown(SDLK_RETURN);
    repeated.key.repeat = 1;
    EXPECT_FALSE(dispatchSdlEvent(host, repeated));
    EXPECT_EQ(played, 2);
    EXPECT_EQ(backs, 1);
}

// Alt+Return is the window's full-screen key: it used to press the screen's default button
// as well (PLAY DAILY on the title).
TEST(SdlInput, AltReturnPressesNoButton) {
    ManualClock clock;
    UiHost host({.windowPoints = {300, 200}, .clock = clock.clock()});
    int played = 0;
    host.setScreen("title", [&] {
        return button([&] { ++played; }, text("PLAY").padding(12)).keyboardShortcut(Shortcut::defaultAction).id("play");
    });
    host.update();
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
        // KMOD_ALT is the mask of both bits, while a real press sets just one, so each side is
        // tried alone.
        for (Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
            SDL_Event e = keyDown(key);
            e.key.keysym.mod = alt;
            EXPECT_FALSE(dispatchSdlEvent(host, e));
        }
    }
    EXPECT_EQ(played, 0);
    // Shift leaves the shortcut working, which shows that the refusals above come from Alt and not
    // from a button that cannot be pressed.
    SDL_Event shifted = keyDown(SDLK_RETURN);
    shifted.key.keysym.mod = KMOD_LSHIFT;
    EXPECT_TRUE(dispatchSdlEvent(host, shifted));
    EXPECT_EQ(played, 1);
}

TEST(Clipboard, TextGoesThroughTheSystemClipboard) {
    // SDL picks its video driver during initialisation, so the hint has to come first; the dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The dash and the swords are outside ASCII, so the round trip also covers multi-byte UTF-8.
    const std::string caption = "Quorvale Daily #12 — Victory in 04:12.37 ⚔";
    EXPECT_TRUE(setClipboardText(caption));
    EXPECT_EQ(clipboardText().value_or(""), caption);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace qv::view
