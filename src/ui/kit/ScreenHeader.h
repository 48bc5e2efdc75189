#pragma once

#include <string>

#include "ui/kit/IconButtonStyle.h"

namespace qv::kit {

// The header row of the secondary screens: a round Back button (Escape answers it) and the
// screen's title, both at the leading edge. The caller binds the button to its back action.
struct ScreenHeader {
    std::string title;
    DisplayColor color;

    static constexpr const char* kBackIdentifier = "backButton";
    static constexpr const char* kBackLabel = "Back";
    static constexpr double kSpacing = 14;

    TextStyle titleStyle() const { return {{FontFace::heavy, 26}, 2}; }
    // The row is as wide as offered and as tall as its taller part.
    double height() const;
    // Where the Back button sits in a header filling `rect`.
    Rect backButtonFrame(Rect rect) const;
    void paint(Canvas& canvas, Rect rect, bool backPressed) const;
};

}  // namespace qv::kit
