#pragma once

#include "ui/kit/Paint.h"

namespace qv::kit {

// The few symbols the screens show, drawn as small vector shapes.
enum class Icon {
    chevronLeft, chevronRight, xmark, play, pause, bolt, infinity, trophy, clockArrow, gear, hourglass,
    // The menu screens' symbols.
    noSign, figureRun, globe, personFill, musicNote, speakerWave, shakeWaves, number
};

// The icon centred at `centre`, sized as a symbol set at `pointSize`, in `c`.
void drawIcon(Canvas& canvas, Icon icon, Point centre, double pointSize, Color c);

}  // namespace qv::kit
