/*
 * Draws paths and pictures into an ARGB32 surface in memory through Cairo. create() sets up the
 * pixels, then the surface that borrows them, then the context, and Impl holds all three along
 * with the drawing state. Pictures leave in two ways: makeBitmap copies the pixels and the canvas
 * stays usable, while takeBitmap hands them over and empties the canvas, which must not be drawn
 * on or queried afterwards.
 */
#include "platform/canvas/Canvas.h"

#include <cstring>
#include <new>

#include "platform/canvas/internal/CanvasImpl.h"

namespace qv {

// Discards the context's current path first, so the result is this path alone. Points are
// converted by the matrix in force during the call; changing the matrix later does not move them.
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

// The device box (Cairo's y-down pixels) covering a user-space box under the current matrix.
PixelBox deviceBox(cairo_t* cr, double ux0, double uy0, double ux1, double uy1) {
    // All four corners are needed because a rotation can put any of them at an extreme. Turned by
    // 45 degrees, the unit square's corners (0,0) and (1,1) land on one vertical line, and those
    // two alone would give a box of no width.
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
    // Converting a double beyond int's range is undefined, so coordinates are limited to values an
    // int can hold.
    static constexpr double lim = 1e8;
    auto c = [](double v) { return std::clamp(v, -lim, lim); };
    // Rounds outward so that partly covered pixels are included: 2.3 to 5.1 becomes 2 to 6.
    return {int(std::floor(c(lo_x))), int(std::floor(c(lo_y))), int(std::ceil(c(hi_x))), int(std::ceil(c(hi_y)))};
}

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because destroying the unique_ptr needs the complete Impl.
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

std::optional<Canvas> Canvas::create(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    // The sides are checked first, so the product below is taken of values already within
    // kMaxSide.
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaxSide || pixelHeight > kMaxSide) return std::nullopt;
    if (pixelWidth * pixelHeight > kMaxPixels) return std::nullopt;
    auto impl = std::make_unique<Impl>();
    impl->width = int(pixelWidth);
    impl->height = int(pixelHeight);
    impl->stride = bitmapStrideForWidth(impl->width);
    if (impl->stride == 0) return std::nullopt;
    auto pixels = PixelMemory::allocate(std::size_t(impl->stride) * std::size_t(impl->height));
    if (!pixels) return std::nullopt;
    // Stored before the surface is made: Cairo only borrows this memory, which has to stay in
    // place as long as the surface is in use.
    impl->pixels = std::move(*pixels);
    impl->surface = cairo_image_surface_create_for_data(impl->pixels.data(), CAIRO_FORMAT_ARGB32, impl->width,
                                                        impl->height, impl->stride);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    impl->cr = cairo_create(impl->surface);
    if (cairo_status(impl->cr) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    // Under the winding rule, overlapping subpaths that run the same way fill as one shape instead
    // of cutting holes.
    cairo_set_fill_rule(impl->cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(impl->cr, CAIRO_ANTIALIAS_GOOD);
    impl->applyTransform();
    return Canvas(std::move(impl));
}

int Canvas::pixelWidth() const { return impl_->width; }
int Canvas::pixelHeight() const { return impl_->height; }

// Filling and stroking share paintPath; the flag is true for a stroke.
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

void Canvas::drawBitmap(const Bitmap& bitmap, Rect rect) {
    if (impl_->st.singular || bitmap.empty()) return;
    // Negative sizes pass this test and mirror the picture; zero and NaN do not.
    if (!finite(rect.x) || !finite(rect.y) || !(std::abs(rect.width) > 0) || !(std::abs(rect.height) > 0)) return;
    if (!finite(rect.width) || !finite(rect.height)) return;
    // Declared at function level because the surface borrows these rows until the fill is done.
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
    // The matrix leads from user space to bitmap pixels, with y flipped. A bitmap 100 rows high in
    // a rect with y 10 and height 50 has sy = 2: y 60 maps to row 0 and y 10 to row 100.
    cairo_matrix_init(&m, sx, 0, 0, -sy, -rect.x * sx, (rect.y + rect.height) * sy);
    cairo_pattern_set_matrix(pattern, &m);
    // Samples past the border repeat the edge pixels, so a scaled picture does not fade to
    // transparent along its sides.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    // cairo_save does not cover the path, so a leftover one would be filled along with the
    // rectangle.
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // Puts back the previous source, which also drops the context's reference to the pattern.
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

Bitmap Canvas::makeBitmap() const {
    cairo_surface_flush(impl_->surface);
    const std::uint8_t* p = impl_->pixels.data();
    // Copies the whole buffer, so later drawing does not alter the returned picture.
    return Bitmap(impl_->width, impl_->height, impl_->stride, std::vector<std::uint8_t>(p, p + impl_->pixels.size()));
}

Bitmap Canvas::takeBitmap() && {
    cairo_surface_flush(impl_->surface);
    // Taking Impl out leaves impl_ null; the local pointer frees the rest on return.
    std::unique_ptr<Impl> impl = std::move(impl_);
    // The context goes before the surface, and both before the pixels are moved, so Cairo no
    // longer refers to memory the bitmap now owns. The handles are nulled so that Impl is not
    // destroyed holding stale ones.
    cairo_destroy(impl->cr);
    impl->cr = nullptr;
    cairo_surface_destroy(impl->surface);
    impl->surface = nullptr;
    return Bitmap(impl->width, impl->height, impl->stride, std::move(impl->pixels));
}

}  // namespace qv
