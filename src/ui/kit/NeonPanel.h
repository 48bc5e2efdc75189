#pragma once

#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

// A translucent panel behind any content, with a coloured rim and a soft glow. Paint
// `paintBehind` before the content and `paintOver` after it; the content's padding is the
// caller's.
struct NeonPanel {
    DisplayColor color;
    double corner = 18;

    void paintBehind(Canvas& canvas, Rect rect) const;
    void paintOver(Canvas& canvas, Rect rect) const;
};

}  // namespace qv::kit
