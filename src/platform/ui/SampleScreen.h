#pragma once

#include "platform/ui/Views.h"

namespace qv::view {

// A menu screen built the way the game's screens are (columns, a panel, pills sharing a row,
// wide glowing buttons, a row of tiles, a scrolling list), for the lab's picture of the layer
// and its benchmark. `pressed` shows the first button held down.
AnyView sampleMenuScreen(bool pressed = false);
// A backdrop of gradients and a grid, as heavy as the game's.
AnyView sampleBackdrop(double time);

}  // namespace qv::view
