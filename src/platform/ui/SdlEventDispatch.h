#pragma once

union SDL_Event;

namespace qv::view {

class UiHost;

// Hands a window event to the interface: mouse buttons, motion and wheel (window points, as
// SDL reports them) and the Return and Escape keys. True when the interface took the event;
// other keys and events are left to the game.
bool dispatchSdlEvent(UiHost& host, const SDL_Event& event);

}  // namespace qv::view
