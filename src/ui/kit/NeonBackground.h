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
    static constexpr int kGridLines = 14;  // horizontal ones
    static constexpr int kMotes = 36;

    // One frame at time t (seconds since 2001-01-01 00:00:00 UTC) into the top-down space
    // of the canvas, filling (0, 0, w, h): the still part, the grid's horizontal lines and
    // the motes, each drawn over the last.
    void drawFrame(Canvas& canvas, double w, double h, double t) const;

    // What never moves: the base, the horizon glow and the lines running to the horizon.
    void drawStill(Canvas& canvas, double w, double h) const;
    // A horizontal grid line across (x, x + w) at height y.
    static void drawGridLine(Canvas& canvas, double x, double w, double y);
    // A mote as it stands, in its own colour (whose alpha twinkles).
    static void drawMote(Canvas& canvas, Point centre, double radius, Color color);

    // The parts of a frame, for tests and the frame itself.
    static double gridPhase(double t, bool reduceMotion);
    // y of horizontal grid line k (0 ... 13).
    static double gridLineY(int k, double phase, double h);
    // Radii are in half points, so that motes of a colour share a few pictures.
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
