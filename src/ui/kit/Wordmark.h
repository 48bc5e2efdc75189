#pragma once

#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

// The two-line title mark, "QUOR" over a large "VALE"; `size` scales the whole mark.
// Read by assistive technology as one element labelled "Quorvale".
struct Wordmark {
    double size = 64;

    static constexpr const char* kAccessibilityLabel = "Quorvale";

    Size intrinsicSize() const;
    // Centred in `rect`.
    void paint(Canvas& canvas, Rect rect) const;
};

}  // namespace qv::kit
