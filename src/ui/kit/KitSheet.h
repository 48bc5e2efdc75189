#pragma once

#include "platform/canvas/Canvas.h"

namespace qv::kit {

// One picture of every kit piece, for looking at them side by side: the backdrop at two
// times, the wordmark at 64 and 44, neon buttons filled, outline, pressed and disabled, icon
// buttons, a panel, a header, the three class portraits and pills with long values.
struct KitSheet {
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 1600;
    // Fills the canvas (top-down space over (0, 0, w, h)), scaled to fit and centred.
    static void draw(Canvas& canvas, double w, double h);
};

}  // namespace qv::kit
