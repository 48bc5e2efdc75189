#pragma once

#include "platform/canvas/Canvas.h"

namespace qv {

// An angular (conic) gradient: the colour at a point depends only on its angle about
// `centre`, running through the stops once from `startAngle` around a full turn. Angles are
// in radians from the user space's +x axis toward its +y axis (clockwise on screen when y
// points down). Paints `bounds` (user space) within the current clip, at the canvas's
// resolution; the shape to fill is the caller's clip.
void drawAngularGradient(Canvas& canvas, const Gradient& g, Point centre, double startAngle, Rect bounds);

}  // namespace qv
