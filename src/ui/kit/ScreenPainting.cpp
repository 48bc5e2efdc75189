/*
 * Supplies the drawing steps the kit's widgets share: coordinate set-up, shadows, rims, gradients
 * and text. Text goes in two steps: placeText measures and positions a block, then drawText or
 * drawGradientText paints it at a point. Both send their shadows through castShadows, which casts
 * the shape once for every combination in the stack. useTopDownSpace leaves its transform in force
 * for the caller, while scaledAbout and the image and text painters restore theirs.
 */
#include "ui/kit/ScreenPainting.h"

#include <cmath>

namespace qv::kit {

Color color(DisplayColor c, double opacity) { return {c.rgb.r, c.rgb.g, c.rgb.b, c.opacity * opacity}; }

void useTopDownSpace(Canvas& canvas, double heightPoints, double scale) {
    canvas.scale(scale, scale);
    canvas.translate(0, heightPoints);
    // Together the three steps turn y into scale * (heightPoints - y), so y = 0 lands at the top
    // of a canvas whose y grows upward.
    canvas.scale(1, -1);
}

void setShadow(Canvas& canvas, const Shadow& shadow) {
    // Multiplying by the current scale makes the blur grow with the shape; abs keeps it from going
    // negative under a mirrored axis.
    canvas.setShadow({0, 0}, shadow.radius * std::abs(canvas.horizontalScale()), shadow.color);
}

void castShadows(Canvas& canvas, const std::vector<Shadow>& shadows, const std::function<void()>& cast) {
    // Shadow i falls from the shape and from every combination of the shadows before it; a
    // blur of a blur is one blur whose variance is the sum, and opacities multiply. The last
    // shadow lies lowest, so it is painted first.
    const std::size_t n = shadows.size();
    // n shadows take 2^n - 1 casts, 255 for 8; a longer list draws no shadow at all.
    if (n == 0 || n > 8) return;
    canvas.save();
    for (std::size_t i = n; i-- > 0;) {
        // Bit j of mask says whether earlier shadow j is combined with shadow i. Radii 3 and 4,
        // each with alpha 0.5, combine to one blur of 5 at alpha 0.25.
        for (std::size_t mask = 0; mask < (std::size_t(1) << i); ++mask) {
            double variance = shadows[i].radius * shadows[i].radius;
            double opacity = shadows[i].color.a;
            for (std::size_t j = 0; j < i; ++j) {
                if (!(mask & (std::size_t(1) << j))) continue;
                variance += shadows[j].radius * shadows[j].radius;
                opacity *= shadows[j].color.a;
            }
            setShadow(canvas, {shadows[i].color.withAlpha(opacity), std::sqrt(variance)});
            cast();
        }
    }
    canvas.restore();
}

Path capsule(Rect r) { return roundedRectPath(r, std::min(r.width, r.height) / 2); }

void rim(Canvas& canvas, Rect r, double corner, double lineWidth, Color c) {
    const double h = lineWidth / 2;
    canvas.save();
    canvas.setLineWidth(lineWidth);
    canvas.setStrokeColor(c);
    // Inset by half the line width, the stroke's outer edge lies on r; corner 18 and width 1.5
    // give a path radius of 17.25.
    canvas.stroke(roundedRectPath(r.insetBy(h, h), std::max(0.0, corner - h)));
    canvas.restore();
}

void circleRim(Canvas& canvas, Rect r, double lineWidth, Color c) {
    const double h = lineWidth / 2;
    canvas.save();
    canvas.setLineWidth(lineWidth);
    canvas.setStrokeColor(c);
    canvas.stroke(ellipsePath(r.insetBy(h, h)));
    canvas.restore();
}

void fillVertical(Canvas& canvas, const Path& path, Rect r, const std::vector<Color>& colors) {
    fillLinearGradient(canvas, path, Gradient::evenlySpaced(colors), {r.midX(), r.minY()}, {r.midX(), r.maxY()});
}

void scaledAbout(Canvas& canvas, Point centre, double scale, const std::function<void()>& draw) {
    canvas.save();
    canvas.translate(centre.x, centre.y);
    canvas.scale(scale, scale);
    // A point p ends at centre + scale * (p - centre), which leaves the centre where it is.
    canvas.translate(-centre.x, -centre.y);
    draw();
    canvas.restore();
}

void drawImage(Canvas& canvas, const Bitmap& bitmap, Rect rect) {
    canvas.save();
    // drawBitmap puts the top row at the rect's larger y; mirror the rect onto itself.
    canvas.translate(0, 2 * rect.midY());
    // In a rect from y = 10 to y = 30 this swaps 10 and 30.
    canvas.scale(1, -1);
    canvas.drawBitmap(bitmap, rect);
    canvas.restore();
}

Label placeText(std::string_view text, const TextStyle& style, Rect box, const TextFit& fit, TextAlign align) {
    TextFit f = fit;
    // A finite width set by the caller stands, as when IconLabel has taken out its symbol's room.
    if (!std::isfinite(f.maxWidth)) f.maxWidth = box.width;
    Label l;
    l.block = layoutText(text, style, f);
    const double w = l.block.width, h = l.block.height;
    const double x = align == TextAlign::left     ? box.x
                     : align == TextAlign::right  ? box.maxX() - w
                                                  : box.x + (box.width - w) / 2;
    l.frame = {x, box.y + (box.height - h) / 2, w, h};
    return l;
}

void drawText(Canvas& canvas, const TextBlock& block, Point at, Color fill, const std::vector<Shadow>& shadows) {
    if (block.empty()) return;
    canvas.save();
    canvas.translate(at.x, at.y);
    // Cast before the fill, so the text lies over its own shadows.
    castShadows(canvas, shadows, [&] { canvas.fillShadow(block.outline, fill.a); });
    canvas.setFillColor(fill);
    canvas.fill(block.outline);
    canvas.restore();
}

void drawGradientText(Canvas& canvas, const TextBlock& block, Point at, const std::vector<Color>& colors,
                      const std::vector<Shadow>& shadows) {
    if (block.empty()) return;
    canvas.save();
    canvas.translate(at.x, at.y);
    castShadows(canvas, shadows, [&] { canvas.fillShadow(block.outline, 1); });
    fillVertical(canvas, block.outline, {0, 0, block.width, block.height}, colors);
    canvas.restore();
}

// Measured on fixed letters, one of them with a descender, so the height does not vary with a
// title's text.
double lineHeight(const TextStyle& style) { return layoutText("Ag", style).height; }

}  // namespace qv::kit
