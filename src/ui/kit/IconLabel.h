#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/kit/Icon.h"
#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

// A title with its symbol before it, the way buttons label themselves: the symbol as tall as
// the title's font, a gap, then the title, the pair centred in the box it is given.
struct IconLabel {
    std::string title;
    std::optional<Icon> icon;  // none: the title alone

    static constexpr double kIconWidthPerPoint = 1.2;  // the symbol's box, per point of font size
    static constexpr double kGap = 8;

    void paint(Canvas& canvas, Rect box, const TextStyle& style, Color colour) const;
};

// The label of `title` with the symbol named `systemImage` ("play.fill", "xmark", ...). A name
// the kit does not draw leaves the title alone.
IconLabel iconLabel(std::string title, std::string_view systemImage);

}  // namespace qv::kit
