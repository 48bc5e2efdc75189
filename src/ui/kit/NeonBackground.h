#pragma once

#include "art/Palette.h"
#include "platform/canvas/Canvas.h"

namespace qv::kit {

// The animated backdrop of every screen: a dark gradient, a perspective grid running to a
// glowing horizon, drifting motes. Fills whatever size it is given; the caller redraws it at
// most 30 times a second, and not at all while reduce motion is on.
struct NeonBackground {
    DisplayColor accent;  // the horizon glow
    bool reduceMotion = false;

    static constexpr double kMaxFramesPerSecond = 30;

    // One frame at time t (seconds since 2001-01-01 00:00:00 UTC) into the top-down space
    // of the canvas, filling (0, 0, w, h).
    void drawFrame(Canvas& canvas, double w, double h, double t) const;
    // What stays still from frame to frame: the base, the horizon glow and the grid's rays.
    // A frame is this with the grid's lines (gridLineY, gridColor) and the motes over it.
    void drawStill(Canvas& canvas, double w, double h) const;
    static Color gridColor();
    static constexpr int kGridLines = 14;
    static constexpr int kMotes = 36;

    // The parts of a frame, for tests and the frame itself.
    static double gridPhase(double t, bool reduceMotion);
    // y of horizontal grid line k (0 ... 13).
    static double gridLineY(int k, double phase, double h);
    struct Mote {
        Point centre;
        double radius = 0;
        Color color;
    };
    static Mote mote(int i, double w, double h, double t, bool reduceMotion);
};

// Reduce motion as the environment sets it: on when QUORVALE_REDUCE_MOTION is "1", else off.
bool reduceMotionFromEnvironment();

}  // namespace qv::kit
