#pragma once

#include "platform/input/InputEvent.h"

namespace qv::ui {

// The window's own keys, as Linux desktops have them: F11 and Alt+Return toggle full screen.
// They belong to the window, never to the game or the screen shown (Return alone presses a
// screen's default button; with Alt it does not).
struct WindowCommands {
    static bool togglesFullScreen(const InputEvent& event);
};

}  // namespace qv::ui
