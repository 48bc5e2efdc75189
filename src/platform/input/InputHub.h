#pragma once

#include <optional>

#include "platform/input/GameControllers.h"
#include "platform/input/InputMonitors.h"

union SDL_Event;

namespace qv {

// Where the window's SDL events enter the game's input: the controllers plugged in and the
// monitors the keyboard and mouse reader listens through. The frame loop gives it every event
// before handling the event itself.
class InputHub {
public:
    GameControllers controllers;
    InputMonitors monitors;

    // Controller events go to the controllers; keyboard, mouse and focus events through the
    // monitors. Returns the input event when no monitor swallowed it (for the menus), none
    // otherwise and for every other event.
    std::optional<InputEvent> handle(const SDL_Event& event);
    // Handles the event as above; true when the window's interface should see it too: every
    // event but an input event a monitor swallowed.
    bool passesOn(const SDL_Event& event);
};

}  // namespace qv
