#include "platform/canvas/Canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/canvas/AlphaBlur.h"

namespace qv {
namespace {

bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return finite(p.x) && finite(p.y); }
bool finite(const Color& c) { return finite(c.r) && finite(c.g) && finite(c.b) && finite(c.a); }

double unit(double v) { return std::clamp(v, 0.0, 1.0); }

bool invertible(const Transform& t) {
    if (!finite(t.a) || !finite(t.b) || !finite(t.c) || !finite(t.d) || !finite(t.tx) || !finite(t.ty)) return false;
    const double det = t.a * t.d - t.b * t.c;
    return std::abs(det) > 1e-12;
}

void appendPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const auto& e : path.elements()) {
        switch (e.op) {
            case Path::Op::move: cairo_move_to(cr, e.p[0].x, e.p[0].y); break;
            case Path::Op::line: cairo_line_to(cr, e.p[0].x, e.p[0].y); break;
            case Path::Op::cubic:
                cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
                break;
            case Path::Op::close: cairo_close_path(cr); break;
        }
    }
}

// A device-space box in whole pixels (y down, as Cairo's surface has it).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelBox grow(int r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
};

// The device box (Cairo's y-down pixels) covering a user-space box under the current matrix.
PixelBox deviceBox(cairo_t* cr, double ux0, double uy0, double ux1, double uy1) {
    double xs[4] = {ux0, ux1, ux0, ux1};
    double ys[4] = {uy0, uy0, uy1, uy1};
    double lo_x = 1e300, lo_y = 1e300, hi_x = -1e300, hi_y = -1e300;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        lo_x = std::min(lo_x, xs[i]);
        hi_x = std::max(hi_x, xs[i]);
        lo_y = std::min(lo_y, ys[i]);
        hi_y = std::max(hi_y, ys[i]);
    }
    static constexpr double lim = 1e8;
    auto c = [](double v) { return std::clamp(v, -lim, lim); };
    return {int(std::floor(c(lo_x))), int(std::floor(c(lo_y))), int(std::ceil(c(hi_x))), int(std::ceil(c(hi_y)))};
}

PangoFontDescription* fontDescription(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    const char* family = "Lato";
    switch (font.face) {
        case FontFace::regular: weight = PANGO_WEIGHT_NORMAL; break;
        case FontFace::medium: weight = PANGO_WEIGHT_MEDIUM; break;
        case FontFace::demiBold: weight = PANGO_WEIGHT_SEMIBOLD; break;
        case FontFace::bold: weight = PANGO_WEIGHT_BOLD; break;
        case FontFace::heavy: weight = PANGO_WEIGHT_ULTRABOLD; break;
        case FontFace::monoBold:
            family = "DejaVu Sans Mono";
            weight = PANGO_WEIGHT_BOLD;
            break;
    }
    pango_font_description_set_family(d, family);
    pango_font_description_set_weight(d, weight);
    const double size = finite(font.size) ? std::clamp(font.size, 0.0, 10000.0) : 0.0;
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

}  // namespace

struct Canvas::Impl {
    struct State {
        Transform ctm;
        bool singular = false;
        Color fill = Color::black();
        Color stroke = Color::black();
        double lineWidth = 1;
        LineCap cap = LineCap::butt;
        LineJoin join = LineJoin::miter;
        bool shadow = false;
        Point shadowOffset;
        double shadowBlur = 0;
        Color shadowColor;
        double shadowEdgeFade = 0;
    };

    PixelMemory pixels;  // the surface draws straight into these
    int stride = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    State st;
    std::vector<State> stack;
    std::vector<std::size_t> layerDepths;  // stack size inside each open layer

    ~Impl() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }

    void applyTransform() {
        st.singular = !invertible(st.ctm);
        if (st.singular) return;
        cairo_matrix_t m;
        cairo_matrix_init(&m, st.ctm.a, -st.ctm.b, st.ctm.c, -st.ctm.d, st.ctm.tx, double(height) - st.ctm.ty);
        cairo_set_matrix(cr, &m);
    }

    void applyLine() {
        cairo_set_line_width(cr, st.lineWidth);
        cairo_set_line_cap(cr, st.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                               : st.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, st.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                : st.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
    }

    bool shadowActive() const { return st.shadow && st.shadowColor.a > 0; }

    // Paints the shadow of the path now current in `cr` (kept for the caller), the shape's
    // coverage times `alpha`, blurred in a box no bigger than the shape's reach and the
    // visible clip.
    void paintShadow(bool stroke, double alpha) {
        double ux0, uy0, ux1, uy1;
        if (stroke) {
            applyLine();
            cairo_stroke_extents(cr, &ux0, &uy0, &ux1, &uy1);
        } else {
            cairo_fill_extents(cr, &ux0, &uy0, &ux1, &uy1);
        }
        if (!(ux1 > ux0) || !(uy1 > uy0)) return;
        const PixelBox shape = deviceBox(cr, ux0, uy0, ux1, uy1);

        double cx0, cy0, cx1, cy1;
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        PixelBox visible = deviceBox(cr, cx0, cy0, cx1, cy1).intersect({0, 0, width, height});
        const double sigma = st.shadowBlur / 2;
        const int reach = alphaBlurReach(sigma) + 1;
        const double ox = st.shadowOffset.x, oy = -st.shadowOffset.y;
        const int dx = int(std::floor(ox)), dy = int(std::floor(oy));
        // Shadow pixels land at mask position + offset; only those on the visible area matter.
        const PixelBox wanted = visible.grow(reach + 1);
        const PixelBox wantedInShape{wanted.x0 - dx - 1, wanted.y0 - dy - 1, wanted.x1 - dx + 1, wanted.y1 - dy + 1};
        const PixelBox box = shape.grow(reach).intersect(wantedInShape);
        if (box.empty() || visible.empty()) return;

        // A mask the size of a room (the glow of its floor edges) lives in memory the thread
        // keeps, since fresh memory of that size is slow to touch. Small masks are Cairo's
        // own: it knows a fresh surface is clear and fills shapes into it faster.
        constexpr std::size_t kKeptMaskBytes = std::size_t(1) << 20;
        thread_local ScratchMemory maskMemory;
        const int maskWidth = box.x1 - box.x0, maskHeight = box.y1 - box.y0;
        const int maskStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, maskWidth);
        if (maskStride <= 0) return;
        const std::size_t maskBytes = std::size_t(maskStride) * std::size_t(maskHeight);
        cairo_surface_t* mask = nullptr;
        if (maskBytes < kKeptMaskBytes) {
            mask = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight);
        } else {
            std::uint8_t* kept = maskMemory.get(maskBytes);
            if (!kept) return;
            std::memset(kept, 0, maskBytes);
            mask = cairo_image_surface_create_for_data(kept, CAIRO_FORMAT_A8, maskWidth, maskHeight, maskStride);
        }
        if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(mask);
            return;
        }
        cairo_t* m = cairo_create(mask);
        if (cairo_status(m) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(m);
            cairo_surface_destroy(mask);
            return;
        }
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        matrix.x0 -= box.x0;
        matrix.y0 -= box.y0;
        cairo_set_matrix(m, &matrix);
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_append_path(m, path);
        cairo_path_destroy(path);
        cairo_set_source_rgba(m, 0, 0, 0, unit(alpha));
        if (stroke) {
            cairo_set_line_width(m, cairo_get_line_width(cr));
            cairo_set_line_cap(m, cairo_get_line_cap(cr));
            cairo_set_line_join(m, cairo_get_line_join(cr));
            cairo_stroke(m);
        } else {
            cairo_fill(m);
        }
        cairo_destroy(m);
        cairo_surface_flush(mask);
        blurAlpha(cairo_image_surface_get_data(mask), maskWidth, maskHeight, cairo_image_surface_get_stride(mask), sigma);
        if (st.shadowEdgeFade > 0) {
            fadeAtEdges(cairo_image_surface_get_data(mask), maskWidth, maskHeight, cairo_image_surface_get_stride(mask),
                        box.x0 + dx, box.y0 + dy);
        }
        cairo_surface_mark_dirty(mask);

        cairo_path_t* keep = cairo_copy_path(cr);
        if (keep->status != CAIRO_STATUS_SUCCESS) {  // appending a failed copy would break cr
            cairo_path_destroy(keep);
            cairo_surface_destroy(mask);
            return;
        }
        cairo_save(cr);
        cairo_identity_matrix(cr);
        const Color& c = st.shadowColor;
        cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
        cairo_mask_surface(cr, mask, box.x0 + ox, box.y0 + oy);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, keep);
        cairo_path_destroy(keep);
        cairo_surface_destroy(mask);
    }

    // Scales a shadow mask whose top-left pixel lands on device pixel (x0, y0) by a smooth
    // ramp from 0 on the canvas's outermost pixels to 1 at `shadowEdgeFade` pixels inside,
    // across and up separately so that the corners round off too.
    void fadeAtEdges(std::uint8_t* mask, int maskWidth, int maskHeight, int maskStride, int x0, int y0) const {
        const double ramp = st.shadowEdgeFade;
        auto factor = [ramp](int pixel, int size) {
            const double t = std::clamp(std::min(pixel, size - 1 - pixel) / ramp, 0.0, 1.0);
            return t * t * (3 - 2 * t);
        };
        std::vector<double> across(std::size_t(maskWidth), 1.0);
        for (int x = 0; x < maskWidth; ++x) across[std::size_t(x)] = factor(x0 + x, width);
        for (int y = 0; y < maskHeight; ++y) {
            const double up = factor(y0 + y, height);
            std::uint8_t* row = mask + std::size_t(y) * std::size_t(maskStride);
            for (int x = 0; x < maskWidth; ++x) {
                const double f = up * across[std::size_t(x)];
                if (f < 1) row[x] = std::uint8_t(std::lround(row[x] * f));
            }
        }
    }

    void paintPath(const Path& path, bool stroke) {
        const Color& c = stroke ? st.stroke : st.fill;
        if (st.singular || path.empty() || !(c.a > 0)) return;
        if (stroke && !(st.lineWidth > 0)) return;
        appendPath(cr, path);
        paintCurrentPath(stroke, c);
    }

    void paintCurrentPath(bool stroke, const Color& c) {
        if (shadowActive()) paintShadow(stroke, c.a);
        cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
        if (stroke) {
            applyLine();
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }

    // Keeps only the side of the line through `at` (normal `dir`) that `dir` points into.
    void clipHalfPlane(Point at, Point dir, double reach) {
        const Point n{-dir.y, dir.x};
        const double L = reach;
        cairo_new_path(cr);
        cairo_move_to(cr, at.x + n.x * L, at.y + n.y * L);
        cairo_line_to(cr, at.x - n.x * L, at.y - n.y * L);
        cairo_line_to(cr, at.x - n.x * L + dir.x * 2 * L, at.y - n.y * L + dir.y * 2 * L);
        cairo_line_to(cr, at.x + n.x * L + dir.x * 2 * L, at.y + n.y * L + dir.y * 2 * L);
        cairo_close_path(cr);
        cairo_clip(cr);
    }

    // Distance from p to the farthest corner of the clip's user-space box, plus a margin.
    double reachFrom(Point p) {
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        double r = 0;
        for (double x : {x0, x1}) {
            for (double y : {y0, y1}) r = std::max(r, std::hypot(x - p.x, y - p.y));
        }
        return r + 1;
    }

    bool addStops(cairo_pattern_t* pattern, const Gradient& g) {
        int added = 0;
        for (const auto& s : g.stops) {
            if (!finite(s.location) || !finite(s.color)) continue;
            cairo_pattern_add_color_stop_rgba(pattern, unit(s.location), unit(s.color.r), unit(s.color.g),
                                              unit(s.color.b), unit(s.color.a));
            ++added;
        }
        return added > 0;
    }
};

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

std::optional<Canvas> Canvas::create(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaxSide || pixelHeight > kMaxSide) return std::nullopt;
    if (pixelWidth * pixelHeight > kMaxPixels) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->width = int(pixelWidth);
    impl->height = int(pixelHeight);
    impl->stride = bitmapStrideForWidth(impl->width);
    if (impl->stride == 0) return std::nullopt;
    auto pixels = PixelMemory::allocate(std::size_t(impl->stride) * std::size_t(impl->height));
    if (!pixels) return std::nullopt;
    impl->pixels = std::move(*pixels);
    impl->surface = cairo_image_surface_create_for_data(impl->pixels.data(), CAIRO_FORMAT_ARGB32, impl->width,
                                                        impl->height, impl->stride);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    impl->cr = cairo_create(impl->surface);
    if (cairo_status(impl->cr) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    cairo_set_fill_rule(impl->cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(impl->cr, CAIRO_ANTIALIAS_GOOD);
    impl->applyTransform();
    return Canvas(std::move(impl));
}

int Canvas::pixelWidth() const { return impl_->width; }
int Canvas::pixelHeight() const { return impl_->height; }

void Canvas::save() {
    impl_->stack.push_back(impl_->st);
    cairo_save(impl_->cr);
}

void Canvas::restore() {
    if (impl_->stack.empty()) return;
    if (!impl_->layerDepths.empty() && impl_->stack.size() <= impl_->layerDepths.back()) return;  // endLayer's
    impl_->st = impl_->stack.back();
    impl_->stack.pop_back();
    cairo_restore(impl_->cr);
    impl_->applyTransform();
}

void Canvas::scale(double sx, double sy) {
    Transform& t = impl_->st.ctm;
    t.a *= sx;
    t.b *= sx;
    t.c *= sy;
    t.d *= sy;
    impl_->applyTransform();
}

void Canvas::translate(double dx, double dy) {
    Transform& t = impl_->st.ctm;
    t.tx += t.a * dx + t.c * dy;
    t.ty += t.b * dx + t.d * dy;
    impl_->applyTransform();
}

void Canvas::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    concat({cs, sn, -sn, cs, 0, 0});
}

void Canvas::concat(const Transform& m) {
    const Transform t = impl_->st.ctm;
    Transform& r = impl_->st.ctm;
    r.a = m.a * t.a + m.b * t.c;
    r.b = m.a * t.b + m.b * t.d;
    r.c = m.c * t.a + m.d * t.c;
    r.d = m.c * t.b + m.d * t.d;
    r.tx = m.tx * t.a + m.ty * t.c + t.tx;
    r.ty = m.tx * t.b + m.ty * t.d + t.ty;
    impl_->applyTransform();
}

Transform Canvas::currentTransform() const { return impl_->st.ctm; }

void Canvas::setFillColor(Color c) {
    if (finite(c)) impl_->st.fill = c;
}
void Canvas::setStrokeColor(Color c) {
    if (finite(c)) impl_->st.stroke = c;
}
void Canvas::setLineWidth(double width) {
    if (finite(width) && width >= 0) impl_->st.lineWidth = width;
}
void Canvas::setLineCap(LineCap cap) { impl_->st.cap = cap; }
void Canvas::setLineJoin(LineJoin join) { impl_->st.join = join; }

void Canvas::setShadow(Point offset, double blur, Color color) {
    auto& s = impl_->st;
    if (!finite(offset) || !finite(color) || !finite(blur)) {
        s.shadow = false;
        return;
    }
    // A shadow moved further than any canvas is wide (plus its blur) lands on no canvas, so
    // holding the offset to a million pixels changes nothing and keeps it convertible to int.
    constexpr double kFarthest = 1e6;
    s.shadow = true;
    s.shadowOffset = {std::clamp(offset.x, -kFarthest, kFarthest), std::clamp(offset.y, -kFarthest, kFarthest)};
    s.shadowBlur = std::clamp(blur, 0.0, 1000.0);
    s.shadowColor = color;
}

void Canvas::clearShadow() { impl_->st.shadow = false; }

void Canvas::setShadowEdgeFade(double pixels) {
    impl_->st.shadowEdgeFade = finite(pixels) ? std::clamp(pixels, 0.0, 1000.0) : 0.0;
}

void Canvas::fill(const Path& path) { impl_->paintPath(path, false); }
void Canvas::stroke(const Path& path) { impl_->paintPath(path, true); }

void Canvas::fillRect(Rect r) {
    Path p;
    p.addRect(r);
    fill(p);
}
void Canvas::fillEllipse(Rect r) {
    Path p;
    p.addEllipse(r);
    fill(p);
}
void Canvas::strokeEllipse(Rect r) {
    Path p;
    p.addEllipse(r);
    stroke(p);
}

void Canvas::clip(const Path& path) {
    cairo_t* cr = impl_->cr;
    if (impl_->st.singular) {
        cairo_new_path(cr);
        cairo_clip(cr);
        return;
    }
    appendPath(cr, path);
    cairo_clip(cr);
}

void Canvas::clipToRect(Rect r) {
    Path p;
    p.addRect(r);
    clip(p);
}

void Canvas::drawLinearGradient(const Gradient& g, Point start, Point end, GradientExtend extend) {
    if (impl_->st.singular || !finite(start) || !finite(end)) return;
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0) || !finite(len)) return;
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS || !impl_->addStops(pattern, g) ||
        cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_save(cr);
    const Point dir{dx / len, dy / len};
    if (extend.beforeStart != extend.afterEnd) {
        const double reach = std::max(impl_->reachFrom(start), impl_->reachFrom(end));
        if (!extend.beforeStart) impl_->clipHalfPlane(start, dir, reach);
        if (!extend.afterEnd) impl_->clipHalfPlane(end, {-dir.x, -dir.y}, reach);
    }
    cairo_pattern_set_extend(pattern, extend.beforeStart || extend.afterEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

namespace {

// 1024 premultiplied ARGB colours along a gradient, interpolated between its stops.
std::vector<std::uint32_t> gradientTable(const Gradient& g) {
    std::vector<Gradient::Stop> stops;
    for (const auto& s : g.stops) {
        if (finite(s.location) && finite(s.color)) stops.push_back({unit(s.location), s.color});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Gradient::Stop& a, const Gradient::Stop& b) { return a.location < b.location; });
    std::vector<std::uint32_t> table(1024);
    if (stops.empty()) return {};
    std::size_t k = 0;
    for (int i = 0; i < 1024; ++i) {
        const double t = i / 1023.0;
        while (k + 1 < stops.size() && stops[k + 1].location <= t) ++k;
        Color c = stops[k].color;
        if (t > stops[k].location && k + 1 < stops.size()) {
            const auto& a = stops[k];
            const auto& b = stops[k + 1];
            const double span = b.location - a.location;
            const double f = span > 0 ? (t - a.location) / span : 1;
            c = {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                 a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
        } else if (t < stops[k].location) {
            c = stops[0].color;
        }
        const double alpha = unit(c.a);
        auto ch = [alpha](double v) { return std::uint32_t(std::lround(unit(v) * alpha * 255)); };
        table[i] = (std::uint32_t(std::lround(alpha * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    }
    return table;
}

}  // namespace

// Radial gradients about one centre are by far the most common kind (glows, vignettes,
// washes) and Cairo's general two-circle rasteriser is slow for them, so they are computed
// here per device pixel into an image that is then painted through the clip.
static bool drawConcentricGradient(Canvas::Impl& im, const Gradient& g, Point c, double r0, double r1,
                                   GradientExtend extend) {
    cairo_t* cr = im.cr;
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    PixelBox box = deviceBox(cr, x0, y0, x1, y1).intersect({0, 0, im.width, im.height});
    if (!extend.afterEnd) box = box.intersect(deviceBox(cr, c.x - r1, c.y - r1, c.x + r1, c.y + r1));
    if (box.empty()) return true;
    const std::vector<std::uint32_t> table = gradientTable(g);
    if (table.empty()) return true;
    // Device (Cairo's y-down pixels) back to user space.
    cairo_matrix_t inv;
    cairo_get_matrix(cr, &inv);
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return true;
    const double span = r1 - r0;

    // Most of a wash or vignette is fully transparent (the clear middle of a vignette, the
    // corners beyond a wash): find the distances from the centre inside and beyond which the
    // colour has no alpha, so that each row only shades the pixels in between.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    std::size_t first = 0, last = table.size();
    while (first < table.size() && (table[first] >> 24) == 0) ++first;
    if (first == table.size()) return true;  // nothing but transparency to paint
    while ((table[last - 1] >> 24) == 0) --last;
    double clearInside = -kNone, clearOutside = kNone;
    if (!extend.beforeStart || first > 0) clearInside = r0 + ((double(first) - 0.5) / 1023) * span;
    if (!extend.afterEnd || last < table.size()) clearOutside = r0 + ((double(last) - 0.5) / 1023) * span;

    // The colour changes only where the distance from the centre crosses one of the radii
    // between table entries whose colours differ (an 8-bit wash has few distinct colours),
    // and neighbouring pixels are at most a step or two apart, so each pixel walks its level
    // up or down from its neighbour's instead of taking a square root. Level 0 lies before
    // the start circle, the last level past the end circle.
    std::vector<double> bound;          // squared radius at which level k + 1 begins
    std::vector<std::uint32_t> colour;  // the colour of level k
    colour.push_back(extend.beforeStart ? table.front() : 0);
    auto addLevel = [&](double radius, std::uint32_t v) {
        bound.push_back(radius * radius);
        colour.push_back(v);
    };
    if (table[0] != colour.back()) addLevel(r0, table[0]);
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i] != colour.back()) addLevel(r0 + ((double(i) - 0.5) / 1023) * span, table[i]);
    }
    const std::uint32_t pastEnd = extend.afterEnd ? table.back() : 0;
    if (pastEnd != colour.back()) addLevel(r1, pastEnd);

    // Colours of pixels x0 ... x1 - 1 at device row y.
    auto shadeSpan = [&](std::uint32_t* out, int x0, int x1, int y, bool over) {
        const double dy = y + 0.5;
        const double dx0 = x0 + 0.5;
        double ux = inv.xx * dx0 + inv.xy * dy + inv.x0 - c.x;
        double uy = inv.yx * dx0 + inv.yy * dy + inv.y0 - c.y;
        const double stepX = inv.xx, stepY = inv.yx;
        const double* const bounds = bound.data();
        const std::uint32_t* const colours = colour.data();
        const std::size_t top = bound.size();
        std::size_t level = std::size_t(std::upper_bound(bound.begin(), bound.end(), ux * ux + uy * uy) - bound.begin());
        // Floors are flat colours under a wash that changes slowly: the last blend is often
        // the next one too.
        std::uint32_t lastV = 0, lastD = 0, lastOut = 0;
        for (int px = x0; px < x1; ++px, ux += stepX, uy += stepY) {
            const double d2 = ux * ux + uy * uy;
            while (level < top && d2 >= bounds[level]) ++level;
            while (level > 0 && d2 < bounds[level - 1]) --level;
            const std::uint32_t v = colours[level];
            std::uint32_t& d = out[px - x0];
            if (!over) {
                d = v;
                continue;
            }
            const std::uint32_t inverse = 255 - (v >> 24);
            if (inverse == 255) continue;
            if (v == lastV && d == lastD) {
                d = lastOut;
                continue;
            }
            lastV = v;
            lastD = d;
            // d * inverse / 255 + v per channel, saturated, two channels at a time.
            const std::uint32_t lanes = 0x00ff00ff, half = 0x00800080;
            std::uint32_t rb = (d & lanes) * inverse + half;
            rb = ((rb + ((rb >> 8) & lanes)) >> 8) & lanes;
            std::uint32_t ag = ((d >> 8) & lanes) * inverse + half;
            ag = ((ag + ((ag >> 8) & lanes)) >> 8) & lanes;
            rb += v & lanes;
            rb = (rb | (0x01000100 - ((rb >> 8) & lanes))) & lanes;
            ag += (v >> 8) & lanes;
            ag = (ag | (0x01000100 - ((ag >> 8) & lanes))) & lanes;
            d = rb | (ag << 8);
            lastOut = d;
        }
    };

    // The pixels of a row whose distance from the centre is within `radius` are an interval:
    // the squared distance is a quadratic in the column. Returned as offsets from x0, widened
    // (or, for `inward`, narrowed) by a pixel against rounding.
    auto within = [&](int x0, int y, double radius, bool inward, long& lo, long& hi) {
        const double dy = y + 0.5, dx0 = x0 + 0.5;
        const double px = inv.xx * dx0 + inv.xy * dy + inv.x0 - c.x;
        const double py = inv.yx * dx0 + inv.yy * dy + inv.y0 - c.y;
        const double a = inv.xx * inv.xx + inv.yx * inv.yx;
        const double b = 2 * (px * inv.xx + py * inv.yx);
        const double q = px * px + py * py - radius * radius;
        const double disc = b * b - 4 * a * q;
        if (!(a > 0) || !(disc >= 0)) return false;
        const double root = std::sqrt(disc);
        const double k0 = (-b - root) / (2 * a), k1 = (-b + root) / (2 * a);
        static constexpr double lim = 1e8;
        if (inward) {
            lo = long(std::ceil(std::clamp(k0, -lim, lim))) + 1;
            hi = long(std::floor(std::clamp(k1, -lim, lim))) - 1;
        } else {
            lo = long(std::floor(std::clamp(k0, -lim, lim))) - 1;
            hi = long(std::ceil(std::clamp(k1, -lim, lim))) + 1;
        }
        return lo <= hi;
    };

    auto shade = [&](std::uint32_t* out, int x0, int x1, int y, bool over) {
        if (!over) std::fill(out, out + (x1 - x0), 0u);
        long begin = x0, end = x1;  // may hold paint
        if (clearOutside < kNone) {
            long lo = 0, hi = 0;
            if (!within(x0, y, clearOutside * (1 + 1e-9) + 1e-9, false, lo, hi)) return;
            begin = std::max<long>(x0, x0 + lo);
            end = std::min<long>(x1, x0 + hi + 1);
        }
        long holeBegin = end, holeEnd = end;  // surely clear
        const double inside = clearInside * (1 - 1e-9) - 1e-9;
        if (inside > 0) {
            long lo = 0, hi = 0;
            if (within(x0, y, inside, true, lo, hi)) {
                holeBegin = std::clamp<long>(x0 + lo, begin, end);
                holeEnd = std::clamp<long>(x0 + hi + 1, holeBegin, end);
            }
        }
        if (holeBegin > begin) shadeSpan(out + (begin - x0), int(begin), int(holeBegin), y, over);
        if (end > holeEnd) shadeSpan(out + (holeEnd - x0), int(holeEnd), int(end), y, over);
    };

    // A clip made of whole-pixel rectangles (none at all, or a rectangle in points on a
    // scale-2 grid) lets the gradient be blended straight into the bitmap.
    // Inside a layer the pixels belong to the layer's own surface, not the canvas's.
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(cr);
    if (rects->status == CAIRO_STATUS_SUCCESS && cairo_get_group_target(cr) == im.surface) {
        cairo_surface_flush(im.surface);
        unsigned char* data = cairo_image_surface_get_data(im.surface);
        const int stride = cairo_image_surface_get_stride(im.surface);
        for (int i = 0; i < rects->num_rectangles; ++i) {
            const cairo_rectangle_t& r = rects->rectangles[i];
            const PixelBox part = deviceBox(cr, r.x, r.y, r.x + r.width, r.y + r.height).intersect(box);
            if (part.empty()) continue;
            for (int y = part.y0; y < part.y1; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
                shade(row + part.x0, part.x0, part.x1, y, true);
            }
        }
        cairo_surface_mark_dirty(im.surface);
        cairo_rectangle_list_destroy(rects);
        return true;
    }
    cairo_rectangle_list_destroy(rects);

    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return false;
    }
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int py = 0; py < h; ++py) {
        shade(reinterpret_cast<std::uint32_t*>(data + std::size_t(py) * stride), box.x0, box.x1, box.y0 + py, false);
    }
    cairo_surface_mark_dirty(img);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, img, box.x0, box.y0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
    return true;
}

void Canvas::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, GradientExtend extend) {
    if (impl_->st.singular || !finite(c0) || !finite(c1) || !finite(r0) || !finite(r1)) return;
    if (r0 < 0 || r1 < 0 || (r0 == r1 && c0.x == c1.x && c0.y == c1.y)) return;
    if (c0.x == c1.x && c0.y == c1.y && r1 > r0 && drawConcentricGradient(*impl_, g, c0, r0, r1, extend)) return;
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* pattern = cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1);
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS || !impl_->addStops(pattern, g) ||
        cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_save(cr);
    if (extend.beforeStart != extend.afterEnd) {
        // Cairo extends both ends or neither; the missing end is clipped away. Exact for
        // gradients between nested circles, which is how the game uses them.
        if (!extend.beforeStart && r0 > 0) {
            const double reach = impl_->reachFrom(c0);
            cairo_new_path(cr);
            cairo_rectangle(cr, c0.x - reach, c0.y - reach, 2 * reach, 2 * reach);
            cairo_new_sub_path(cr);
            cairo_arc(cr, c0.x, c0.y, r0, 0, 2 * M_PI);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        if (!extend.afterEnd) {
            cairo_new_path(cr);
            cairo_arc(cr, c1.x, c1.y, r1, 0, 2 * M_PI);
            cairo_clip(cr);
        }
    }
    cairo_pattern_set_extend(pattern, extend.beforeStart || extend.afterEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void Canvas::drawBitmap(const Bitmap& bitmap, Rect rect) {
    if (impl_->st.singular || bitmap.empty()) return;
    if (!finite(rect.x) || !finite(rect.y) || !(std::abs(rect.width) > 0) || !(std::abs(rect.height) > 0)) return;
    if (!finite(rect.width) || !finite(rect.height)) return;
    std::vector<std::uint8_t> copy;
    unsigned char* data = const_cast<unsigned char*>(bitmap.data());
    const int stride = bitmapStrideForWidth(bitmap.width());
    if (stride != bitmap.stride()) {
        copy.resize(std::size_t(stride) * std::size_t(bitmap.height()));
        for (int y = 0; y < bitmap.height(); ++y) {
            std::memcpy(copy.data() + std::size_t(y) * stride, bitmap.data() + std::size_t(y) * bitmap.stride(),
                        std::size_t(bitmap.width()) * 4);
        }
        data = copy.data();
    }
    // Cairo refuses a source wider or taller than 32767 pixels, or a stretch whose matrix it
    // cannot invert; a refused object set as the source would break the context for good, so
    // such a bitmap draws nothing.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(), stride);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s);
    cairo_surface_destroy(s);  // the pattern holds its own reference
    cairo_matrix_t m;
    const double sx = bitmap.width() / rect.width, sy = bitmap.height() / rect.height;
    cairo_matrix_init(&m, sx, 0, 0, -sy, -rect.x * sx, (rect.y + rect.height) * sy);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

namespace {

struct Layout {
    PangoLayout* layout = nullptr;
    ~Layout() {
        if (layout) g_object_unref(layout);
    }
};

void prepareLayout(cairo_t* cr, Layout& l, std::string_view text, const Font& font) {
    registerFonts();
    l.layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(l.layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(l.layout);
    PangoFontDescription* d = fontDescription(font);
    pango_layout_set_font_description(l.layout, d);
    pango_font_description_free(d);
    const int length = int(std::min<std::size_t>(text.size(), 1 << 20));
    if (g_utf8_validate(text.data(), length, nullptr)) {
        pango_layout_set_text(l.layout, text.data(), length);
    } else {
        // Broken UTF-8 is drawn with replacement characters rather than refused.
        gchar* valid = g_utf8_make_valid(text.data(), length);
        pango_layout_set_text(l.layout, valid, -1);
        g_free(valid);
    }
}

}  // namespace

void Canvas::drawText(std::string_view text, Point at, const Font& font, Color color, TextAlign align) {
    if (impl_->st.singular || text.empty() || !finite(at) || !finite(color) || !(color.a > 0)) return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, 1, -1);  // upright glyphs in a y-up space
    Layout l;
    prepareLayout(cr, l, text, font);
    PangoRectangle logical;
    pango_layout_get_extents(l.layout, nullptr, &logical);
    const double width = double(logical.width) / PANGO_SCALE;
    const double baseline = double(pango_layout_get_baseline(l.layout)) / PANGO_SCALE;
    const double x = align == TextAlign::left ? 0 : align == TextAlign::center ? -width / 2 : -width;
    cairo_new_path(cr);
    cairo_move_to(cr, x, -baseline);
    pango_cairo_layout_path(cr, l.layout);
    impl_->paintCurrentPath(false, color);
    cairo_restore(cr);
}

TextMetrics Canvas::measureText(std::string_view text, const Font& font) {
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    Layout l;
    prepareLayout(cr, l, text, font);
    PangoRectangle logical;
    pango_layout_get_extents(l.layout, nullptr, &logical);
    const double baseline = double(pango_layout_get_baseline(l.layout)) / PANGO_SCALE;
    cairo_restore(cr);
    return {double(logical.width) / PANGO_SCALE, baseline, double(logical.height) / PANGO_SCALE - baseline};
}

Bitmap Canvas::makeBitmap() const {
    cairo_surface_flush(impl_->surface);
    const std::uint8_t* p = impl_->pixels.data();
    return Bitmap(impl_->width, impl_->height, impl_->stride, std::vector<std::uint8_t>(p, p + impl_->pixels.size()));
}

Bitmap Canvas::takeBitmap() && {
    cairo_surface_flush(impl_->surface);
    std::unique_ptr<Impl> impl = std::move(impl_);
    cairo_destroy(impl->cr);
    impl->cr = nullptr;
    cairo_surface_destroy(impl->surface);
    impl->surface = nullptr;
    return Bitmap(impl->width, impl->height, impl->stride, std::move(impl->pixels));
}

void Canvas::fillShadow(const Path& path, double alpha) {
    if (impl_->st.singular || path.empty() || !impl_->shadowActive() || !(alpha > 0)) return;
    appendPath(impl_->cr, path);
    impl_->paintShadow(false, alpha);
    cairo_new_path(impl_->cr);
}

void Canvas::strokeShadow(const Path& path, double alpha) {
    if (impl_->st.singular || path.empty() || !impl_->shadowActive() || !(alpha > 0)) return;
    if (!(impl_->st.lineWidth > 0)) return;
    appendPath(impl_->cr, path);
    impl_->paintShadow(true, alpha);
    cairo_new_path(impl_->cr);
}

void Canvas::beginLayer() {
    save();
    cairo_push_group(impl_->cr);
    impl_->layerDepths.push_back(impl_->stack.size());
}

void Canvas::endLayer(double opacity) {
    if (impl_->layerDepths.empty()) return;
    // States saved inside the layer and left open are closed with it.
    while (impl_->stack.size() > impl_->layerDepths.back()) restore();
    impl_->layerDepths.pop_back();
    cairo_t* cr = impl_->cr;
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, finite(opacity) ? unit(opacity) : 0.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    restore();
}

}  // namespace qv

// Fontconfig and Pango keep process-wide caches that are never freed, and so do the display
// libraries under a window (D-Bus, X11, Mesa's GL); under the leak checker of sanitised builds
// those would drown real leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\n"
           "leak:libLLVM\n";
}
