#pragma once

#include "scene/hud/HUDInsets.h"

namespace qv {

// The scene keeps the insets the HUD lays itself out in.
using SafeInsets = HUDInsets;

}  // namespace qv
