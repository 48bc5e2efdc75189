#pragma once

#include <string>

#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

// A small tile with a caption over a value. It takes the full width offered; pills side by
// side share their row's width.
struct StatPill {
    std::string title;
    std::string value;
    DisplayColor color;

    static TextStyle titleStyle() { return {{FontFace::bold, 10}, 1.5}; }
    static TextStyle valueStyle() { return {{FontFace::heavy, 17}, 0}; }
    static constexpr double kTitleMinimumScale = 0.7;
    static constexpr double kValueMinimumScale = 0.6;

    double height() const;
    void paint(Canvas& canvas, Rect rect) const;

    // The two texts as laid out in a pill `width` wide.
    TextBlock titleBlock(double width) const;
    TextBlock valueBlock(double width) const;
};

}  // namespace qv::kit
