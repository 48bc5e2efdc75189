#pragma once

#include "ui/kit/Icon.h"

namespace qv::kit {

// Round 44-point icon buttons (Back and the like). The pressed state is not animated and
// there is no disabled look.
struct IconButtonStyle {
    DisplayColor color;

    static constexpr double kSide = 44;
    static constexpr double kSymbolSize = 17;
    static constexpr double kPressedScale = 0.92;

    Size intrinsicSize() const { return {kSide, kSide}; }
    // The 44 x 44 button centred in `rect`.
    void paint(Canvas& canvas, Rect rect, bool pressed, Icon icon) const;
};

}  // namespace qv::kit
