/*
 * Keeps finished pictures as shared read-only pixels and carries them to and from PNG through
 * Cairo. The constructors check the dimensions against the supplied bytes and leave the default
 * empty state when they disagree. Writing puts a temporary Cairo surface over the pixels, while
 * reading converts to ARGB32 first and then copies the rows into a new Bitmap.
 */
#include "platform/canvas/Bitmap.h"

#include <cairo.h>

#include <atomic>
#include <cstring>

#include "platform/canvas/PixelColor.h"

namespace qv {

namespace {

// Counts up from 1, which leaves 0 to mean an empty bitmap.
std::uint64_t nextBitmapId() {
    // Pictures are made on any thread (rooms are drawn by workers).
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the ids only have to differ, and no other data is published through
    // the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Bitmap::Bitmap(int width, int height, int stride, std::vector<std::uint8_t> pixels) {
    if (width <= 0 || height <= 0 || stride < width * 4) return;
    // The last row needs its full stride too: 3 by 2 pixels at stride 16 take 32 bytes, not 28.
    // Surplus bytes are accepted and show up in byteCount_.
    if (pixels.size() < std::size_t(stride) * std::size_t(height)) return;
    width_ = width;
    height_ = height;
    stride_ = stride;
    auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
    byteCount_ = owner->size();
    // Points at the first byte but shares ownership of the vector, so the bytes live until the
    // last copy of the bitmap goes.
    pixels_ = std::shared_ptr<const std::uint8_t>(owner, owner->data());
    id_ = nextBitmapId();
}

Bitmap::Bitmap(int width, int height, int stride, PixelMemory pixels) {
    if (width <= 0 || height <= 0 || stride < width * 4) return;
    if (!pixels.data() || pixels.size() < std::size_t(stride) * std::size_t(height)) return;
    width_ = width;
    height_ = height;
    stride_ = stride;
    // Read before share(), which consumes the memory object.
    byteCount_ = pixels.size();
    pixels_ = std::move(pixels).share();
    id_ = nextBitmapId();
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    // An empty bitmap has width 0, so every coordinate fails here and the null pixel pointer is
    // never read.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t v;
    std::memcpy(&v, pixels_.get() + std::size_t(y) * std::size_t(stride_) + std::size_t(x) * 4, 4);
    return v;
}

Bitmap::Rgba Bitmap::straightPixel(int x, int y) const {
    const std::uint32_t v = pixel(x, y);
    // With alpha 0 there is no colour to recover and nothing to divide by.
    if ((v >> 24) == 0) return {};
    const std::uint32_t s = unpremultiplied(v);
    return {std::uint8_t(s >> 16), std::uint8_t(s >> 8), std::uint8_t(s), std::uint8_t(s >> 24)};
}

bool Bitmap::samePixels(const Bitmap& other) const {
    // Strides are left out of the comparison and rows are compared one by one, since equal
    // pictures may be padded differently. Two empty bitmaps count as the same.
    if (width_ != other.width_ || height_ != other.height_) return false;
    for (int y = 0; y < height_; ++y) {
        const auto* a = data() + std::size_t(y) * std::size_t(stride_);
        const auto* b = other.data() + std::size_t(y) * std::size_t(other.stride_);
        if (std::memcmp(a, b, std::size_t(width_) * 4) != 0) return false;
    }
    return true;
}

int bitmapStrideForWidth(int width) {
    if (width <= 0) return 0;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // Cairo answers -1 for a width it cannot handle; callers only have to test for 0.
    return stride > 0 ? stride : 0;
}

namespace {

// A Cairo surface over the bitmap's pixels for reading. Cairo's own stride must match; a
// bitmap made elsewhere with another stride is copied first.
struct SurfaceView {
    // Holds the repacked rows when the strides differ. The surface borrows them, and the
    // destructor body releases it before this member is freed.
    std::vector<std::uint8_t> copy;
    cairo_surface_t* surface = nullptr;

    explicit SurfaceView(const Bitmap& b) {
        const int stride = bitmapStrideForWidth(b.width());
        if (b.empty() || stride == 0) return;
        // Cairo's call wants a mutable pointer; the surface is only read from, so the shared
        // pixels stay unchanged.
        unsigned char* data = const_cast<unsigned char*>(b.data());
        if (stride != b.stride()) {
            copy.resize(std::size_t(stride) * std::size_t(b.height()));
            for (int y = 0; y < b.height(); ++y) {
                std::memcpy(copy.data() + std::size_t(y) * std::size_t(stride),
                            b.data() + std::size_t(y) * std::size_t(b.stride()), std::size_t(b.width()) * 4);
            }
            data = copy.data();
        }
        surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, b.width(), b.height(), stride);
        // Cairo reports failure with an error surface, not a null pointer. Turning it into null
        // here gives the callers a single test.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }
    ~SurfaceView() {
        if (surface) cairo_surface_destroy(surface);
    }
    // A copy would destroy the same surface twice.
    SurfaceView(const SurfaceView&) = delete;
    SurfaceView& operator=(const SurfaceView&) = delete;
};

// Cairo calls this repeatedly with successive pieces of the PNG, so each one is appended to the
// vector behind closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap) {
    SurfaceView view(bitmap);
    if (!view.surface) return std::nullopt;
    std::vector<std::uint8_t> out;
    // On failure the bytes gathered so far are dropped with the local vector.
    if (cairo_surface_write_to_png_stream(view.surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return out;
}

bool writePng(const Bitmap& bitmap, const std::string& path) {
    SurfaceView view(bitmap);
    if (!view.surface) return false;
    return cairo_surface_write_to_png(view.surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<Bitmap> readPng(const std::string& path) {
    // An unreadable file also yields a surface object, one with an error status, so it is
    // destroyed below in either case.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::optional<Bitmap> result;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* argb = s;
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // A PNG without alpha, for example, loads in another format; it is repainted into ARGB32
        // so that Bitmap gets the layout it expects.
        if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
            argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* cr = cairo_create(argb);
            cairo_set_source_surface(cr, s, 0, 0);
            // Source replaces the target pixels, alpha included, instead of blending over them.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        // Pending drawing must reach memory before the pixels are read directly.
        cairo_surface_flush(argb);
        const int stride = cairo_image_surface_get_stride(argb);
        const unsigned char* data = cairo_image_surface_get_data(argb);
        if (data && w > 0 && h > 0) {
            // The bytes are copied because they belong to the surface, which is destroyed below.
            result = Bitmap(w, h, stride, std::vector<std::uint8_t>(data, data + std::size_t(stride) * std::size_t(h)));
        }
        if (argb != s) cairo_surface_destroy(argb);
    }
    cairo_surface_destroy(s);
    return result;
}

}  // namespace qv
