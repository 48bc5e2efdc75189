#pragma once

#include <optional>
#include <string_view>

#include "ui/kit/ScreenPainting.h"

namespace qv::kit {

// The few symbols the screens show, drawn as small vector shapes.
enum class Icon {
    chevronLeft,
    chevronRight,
    xmark,
    play,
    pause,
    bolt,
    infinity,
    trophy,
    clockArrow,
    gear,
    hourglass,
    house,
    arrowCounterclockwise,
    musicNote,
    speakerWave,
    checkmark,
    docOnDoc,
    squareAndArrowUp,
    // The menu screens' symbols.
    noSign,
    figureRun,
    globe,
    personFill,
    shakeWaves,
    number,
};

// The icon a symbol name stands for ("play.fill", "xmark", "trophy.fill", ...); none for a
// name the kit does not draw.
std::optional<Icon> iconNamed(std::string_view systemImage);

// The icon centred at `centre`, sized as a symbol set at `pointSize`, in `c`.
void drawIcon(Canvas& canvas, Icon icon, Point centre, double pointSize, Color c);

}  // namespace qv::kit
