#pragma once

// The colours the pictures give to world values: a loot rarity and a trail style.

#include <span>

#include "art/Palette.h"
#include "world/Loot.h"
#include "world/RunConfig.h"

namespace qv {

// The colour everything loot-related of this rarity is drawn in.
constexpr RGB rgb(Rarity rarity) {
    switch (rarity) {
        case Rarity::common: return RGB::fromBytes(217, 226, 255);
        case Rarity::rare: return Palette::blue;
        case Rarity::epic: return RGB::fromBytes(198, 75, 255);
        case Rarity::legendary: return RGB::fromBytes(255, 176, 32);
    }
    return RGB::fromBytes(217, 226, 255);
}

// The particle and swatch colours, in order; empty for no trail.
std::span<const RGB> colors(TrailStyle value);

}  // namespace qv
