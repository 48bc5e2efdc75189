#pragma once

namespace qv::ui {

// The process: reads the switches, builds the model and its services, opens the window (or,
// for a smoke run without a display, none) and runs until the window closes or the model
// ends the process. Returns the exit status.
int runQuorvale(int argc, const char* const* argv);

// True when there is no display to open a window on: no DISPLAY (nor WAYLAND_DISPLAY), or
// SDL_VIDEODRIVER=dummy.
bool hasNoDisplay();

}  // namespace qv::ui
