#pragma once

#include <optional>

#include "ui/kit/ScreenPainting.h"
#include "world/RunConfig.h"

namespace qv::kit {

// The accent colour of a class on every screen.
DisplayColor classColor(PlayerClass c);
// "Knight", "Archer", "Alchemist".
const char* classDisplayName(PlayerClass c);

// A round class portrait in a `size` x `size` square: a glow, a ring and the class picture.
struct ClassPortrait {
    PlayerClass playerClass = PlayerClass::knight;
    double size = 96;

    Size intrinsicSize() const { return {size, size}; }
    // Centred in `rect`, with the class picture from the portrait cache.
    void paint(Canvas& canvas, Rect rect) const;
    // With the picture given; without one only the glow and the ring show.
    void paint(Canvas& canvas, Rect rect, const std::optional<Bitmap>& picture) const;
};

}  // namespace qv::kit
