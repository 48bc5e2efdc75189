#pragma once

#include <optional>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace qv {

// Turns one SDL event into the game's plain input event: keys (by scancode, with the repeat
// flag and the modifiers), the left and right mouse buttons and pointer motion in window
// points, the window losing or gaining focus, and fingers on a touch screen (in window points
// of the window they touch). Every other event gives none and is left to the window layer.
// Mouse events that SDL makes up from touches are left out: touches belong to the on-screen
// controls.
std::optional<InputEvent> inputEventFrom(const SDL_Event& event);

}  // namespace qv
