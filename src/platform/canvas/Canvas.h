#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Color.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Geometry.h"
#include "platform/canvas/Gradient.h"
#include "platform/canvas/Path.h"

namespace qv {

class ShadowMaskCache;

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// A transparent offscreen bitmap to draw into. User space starts as device pixels with the
// origin at the bottom-left and y upward; scale it to draw in points.
//
// Every operation is safe with any argument: a shape that is empty or degenerate, a
// transform that collapses the plane, a colour or width that is not finite, a bitmap wider
// or taller than 32767 pixels, or an unmatched restore draws nothing (or is ignored) and
// leaves the canvas fully usable. A shadow offset is held to a million pixels either way.
//
// A shadow, once set, is painted under every later fill and stroke until the state that
// set it is restored: the shape's coverage (times its paint's alpha) blurred by a Gaussian
// with sigma = blur / 2 device pixels, tinted with the shadow colour and moved by the offset
// (device pixels, y up). Gradients and bitmaps cast no shadow.
//
// A canvas belongs to one thread at a time; separate canvases may draw on separate threads
// at once (room pictures are painted in the background).
class Canvas {
public:
    // Largest side and area a canvas may have.
    static constexpr std::int64_t kMaxSide = 32767;
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 27;

    // None when a side is below 1, too large, or the memory cannot be had.
    static std::optional<Canvas> create(std::int64_t pixelWidth, std::int64_t pixelHeight);

    Canvas(Canvas&&) noexcept;
    Canvas& operator=(Canvas&&) noexcept;
    ~Canvas();

    int pixelWidth() const;
    int pixelHeight() const;

    // Graphics state: transform, clip, colours, line settings and shadow.
    void save();
    void restore();

    void scale(double sx, double sy);
    void translate(double dx, double dy);
    void rotate(double radians);
    void concat(const Transform& t);
    // User space to device pixels (origin bottom-left, y up).
    Transform currentTransform() const;
    // The transform's horizontal scale factor (its `a`), which glows are measured in.
    double horizontalScale() const { return currentTransform().a; }

    void setFillColor(Color c);
    void setStrokeColor(Color c);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setShadow(Point offset, double blur, Color color);
    void clearShadow();
    // Shadows painted from now on fade out smoothly over the last `pixels` device pixels at
    // the canvas's edges, to nothing on the outermost row and column: a glow wider than a
    // small bitmap then ends softly instead of in a square. 0 (the default) paints shadows
    // as they fall; part of the graphics state.
    void setShadowEdgeFade(double pixels);
    // Shadows painted from now on take their blurred masks from `cache` and keep the ones
    // they make there (null: every shadow makes its own). The pixels are the same either way;
    // shadows that fade at the edges are never kept. The cache must outlive the canvas's
    // drawing and belong to the same thread.
    void useShadowMasks(ShadowMaskCache* cache);

    void fill(const Path& path);    // non-zero winding
    void stroke(const Path& path);
    void fillRect(Rect r);
    void fillEllipse(Rect r);
    void strokeEllipse(Rect r);
    // Narrows the clip to the inside of the path (non-zero winding); an empty path clips
    // everything away.
    void clip(const Path& path);
    void clipToRect(Rect r);

    // Only the shadow that filling (or stroking) the path would cast, with the paint's alpha
    // `alpha`; the shape itself is not painted. For shapes painted with a gradient or drawn
    // in several parts that should cast one shadow.
    void fillShadow(const Path& path, double alpha = 1);
    void strokeShadow(const Path& path, double alpha = 1);

    // Group opacity: everything drawn between the two calls is composited as one picture at
    // `opacity`. A layer saves the graphics state and ending it restores it; layers nest.
    void beginLayer();
    void endLayer(double opacity);

    // Paints the gradient over the whole clip (clip first to paint a shape).
    void drawLinearGradient(const Gradient& g, Point start, Point end, GradientExtend extend);
    // Radial gradient from the circle (c0, r0) to the circle (c1, r1).
    void drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, GradientExtend extend);

    // Draws the bitmap stretched over rect (its top row at the rect's top edge).
    void drawBitmap(const Bitmap& bitmap, Rect rect);

    // One line of UTF-8 text, upright, its baseline at `at.y`; `at.x` is the left end, the
    // centre or the right end by `align`. Painted in `color`, with the shadow if one is set.
    void drawText(std::string_view text, Point at, const Font& font, Color color, TextAlign align = TextAlign::left);
    TextMetrics measureText(std::string_view text, const Font& font);
    // Whether the font the face is drawn with gives every character one advance.
    bool monospaced(const Font& font);

    // A copy of the pixels drawn so far.
    Bitmap makeBitmap() const;
    // The pixels themselves, without a copy; the canvas is used up:
    // `Bitmap b = std::move(canvas).takeBitmap();`
    Bitmap takeBitmap() &&;

    struct Impl;

private:
    explicit Canvas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
