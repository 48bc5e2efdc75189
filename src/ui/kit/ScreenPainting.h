#pragma once

// Painting in screen points: the helpers every kit piece and the share card draw with.
//
// Painters work in a canvas whose user space is in points with the origin at the top-left
// and y growing downward, as layouts measure; `TopDownSpace` sets that up on a fresh canvas.
// A shadow or glow of radius r is a Gaussian blur of standard deviation r / 2 points.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "art/Drawing.h"
#include "art/Palette.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/TextLayout.h"

namespace qv::kit {

struct Size {
    double width = 0;
    double height = 0;
};

// A palette colour at `opacity` times its own opacity.
Color color(DisplayColor c, double opacity = 1);

// Makes the canvas's user space `heightPoints` tall in points, y down, at `scale` pixels a
// point. Call on a fresh canvas (or inside save/restore).
void useTopDownSpace(Canvas& canvas, double heightPoints, double scale = 1);

struct Shadow {
    Color color;
    double radius = 0;
};

// Shadows stacked as a view applies them one after another: each later shadow is cast by
// the shape together with the shadows before it. `castShadows` paints all of them (never
// the shape) for a shape that casts through `cast`, which must paint the shadow currently
// set on the canvas (fillShadow, strokeShadow or an ordinary fill).
void castShadows(Canvas& canvas, const std::vector<Shadow>& shadows, const std::function<void()>& cast);
void setShadow(Canvas& canvas, const Shadow& shadow);

// Rounded rectangles are drawn with circular corners (roundedRectPath).
Path capsule(Rect r);

// A rim: the shape inset by half the line width, then stroked, so it stays inside the edge.
void rim(Canvas& canvas, Rect r, double corner, double lineWidth, Color c);
void circleRim(Canvas& canvas, Rect r, double lineWidth, Color c);

// A vertical gradient over the rect, top to bottom.
void fillVertical(Canvas& canvas, const Path& path, Rect r, const std::vector<Color>& colors);

// Scale about a centre for whatever `draw` paints.
void scaledAbout(Canvas& canvas, Point centre, double scale, const std::function<void()>& draw);

// A bitmap stretched into `rect` (its top row at the rect's top), upright in top-down space.
void drawImage(Canvas& canvas, const Bitmap& bitmap, Rect rect);

// Text set once and drawn where a layout puts it.
struct Label {
    TextBlock block;
    Rect frame;  // where the block sits (its width and height); x, y the top-left

    Point origin() const { return {frame.x, frame.y}; }
};

// Text in one face and size, laid out for `fit` and placed in `box`: horizontally by
// `align`, vertically centred.
Label placeText(std::string_view text, const TextStyle& style, Rect box, const TextFit& fit = {},
                TextAlign align = TextAlign::center);
// The block at `at` (its top-left) filled with a colour, the shadows under it.
void drawText(Canvas& canvas, const TextBlock& block, Point at, Color fill, const std::vector<Shadow>& shadows = {});
// The block filled with a vertical gradient over its own height.
void drawGradientText(Canvas& canvas, const TextBlock& block, Point at, const std::vector<Color>& colors,
                      const std::vector<Shadow>& shadows = {});

// Line height of a face at a size: what a one-line text of it occupies.
double lineHeight(const TextStyle& style);

}  // namespace qv::kit
