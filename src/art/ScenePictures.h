#pragma once

// The game scene's own pictures: its backdrop, the heads-up display's plate and pause button,
// and the touch controls. The texture cache draws them through these routines. Each paints
// into a context already scaled to points (origin bottom-left, y up) and cannot fail.

#include "art/Palette.h"
#include "platform/canvas/Canvas.h"

namespace qv {

struct ScenePictures {
    // The scene's backdrop: "scene-backdrop", 240 x 160 points.
    static void drawBackdrop(Canvas& c);
    // The heads-up display: "hud-plate", 168 x 58, and "hud-pause", 40 x 40.
    static void drawTimerPlate(Canvas& c);
    static void drawPauseButton(Canvas& c);
    // The touch controls: "touch-base" 120 x 120, knob 56 x 56, button ring 80 x 80 (in a
    // colour), and the dodge icon on a 40 x 40 grid (the caller sets its glow).
    static void drawBaseTexture(Canvas& c);
    static void drawKnobTexture(Canvas& c, double r, double g, double b);
    static void drawButtonTexture(Canvas& c, double r, double g, double b);
    static void drawDodgeIcon(Canvas& c);
};

}  // namespace qv
