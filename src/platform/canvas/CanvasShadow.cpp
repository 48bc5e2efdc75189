#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/canvas/AlphaBlur.h"
#include "platform/canvas/internal/CanvasImpl.h"
#include "platform/canvas/PixelMemory.h"

namespace qv {
namespace {

// Masks from this size on are drawn in leased scratch memory. Smaller masks are Cairo's own:
// it knows a fresh surface is clear and fills shapes into it faster.
constexpr std::size_t kScratchMaskBytes = std::size_t(1) << 20;

}  // namespace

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

void Canvas::useShadowMasks(ShadowMaskCache* cache) { impl_->shadowMasks = cache; }

bool Canvas::Impl::drawShadowMask(cairo_surface_t* mask, const PixelBox& box, bool stroke, double alpha, double sigma) {
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return false;
    cairo_t* m = cairo_create(mask);
    if (cairo_status(m) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(m);
        return false;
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
    blurAlpha(cairo_image_surface_get_data(mask), cairo_image_surface_get_width(mask),
              cairo_image_surface_get_height(mask), cairo_image_surface_get_stride(mask), sigma);
    return true;
}

std::shared_ptr<const ShadowMaskCache::Mask> Canvas::Impl::keptShadowMask(const PixelBox& box, bool stroke,
                                                                          double alpha, double sigma) {
    const int width = box.x1 - box.x0, height = box.y1 - box.y0;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    if (stride <= 0 || std::size_t(stride) * std::size_t(height) > shadowMasks->largestMask()) return nullptr;

    // Everything that decides the mask's pixels: its size, the blur, the paint's alpha, the
    // line settings, and the shape exactly as Cairo puts it on the mask (the path's points
    // under the matrix that drawShadowMask sets), so equal keys draw equal masks.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    matrix.x0 -= box.x0;
    matrix.y0 -= box.y0;
    ShadowMaskCache::Key key = {double(width), double(height), sigma, unit(alpha), stroke ? 1.0 : 0.0,
                                matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    if (stroke) {
        key.insert(key.end(), {cairo_get_line_width(cr), double(cairo_get_line_cap(cr)), double(cairo_get_line_join(cr)),
                               cairo_get_miter_limit(cr)});
    }
    cairo_path_t* path = cairo_copy_path(cr);
    const bool copied = path->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; copied && i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& header = path->data[i];
        key.push_back(double(header.header.type));
        for (int p = 1; p < header.header.length; ++p) {
            double x = path->data[i + p].point.x, y = path->data[i + p].point.y;
            cairo_matrix_transform_point(&matrix, &x, &y);
            key.push_back(x);
            key.push_back(y);
        }
    }
    cairo_path_destroy(path);
    if (!copied || !std::all_of(key.begin(), key.end(), [](double v) { return finite(v); })) return nullptr;

    if (auto kept = shadowMasks->find(key)) return kept;
    // Drawn into the same kind of surface an own mask is (Cairo fills a fresh surface of its
    // own by another route, which may differ in the last bit), then copied.
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    ShadowMaskCache::Mask mask{width, height, stride, std::vector<std::uint8_t>(bytes)};
    cairo_surface_t* surface =
        bytes < kScratchMaskBytes
            ? cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)
            : cairo_image_surface_create_for_data(mask.pixels.data(), CAIRO_FORMAT_A8, width, height, stride);
    const bool drawn = drawShadowMask(surface, box, stroke, alpha, sigma) && cairo_image_surface_get_stride(surface) == stride;
    if (drawn && bytes < kScratchMaskBytes) std::memcpy(mask.pixels.data(), cairo_image_surface_get_data(surface), bytes);
    cairo_surface_destroy(surface);
    if (!drawn) return nullptr;
    return shadowMasks->keep(std::move(key), std::move(mask));
}

void Canvas::Impl::paintShadow(bool stroke, double alpha) {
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

    // Only a mask over the shape's whole reach is kept: one cut by the visible area blurs
    // (in floats) to slightly other values near the cut, and a mask from another canvas must
    // draw exactly what this one's own would.
    const PixelBox whole = shape.grow(reach);
    const bool uncut = box.x0 == whole.x0 && box.y0 == whole.y0 && box.x1 == whole.x1 && box.y1 == whole.y1;
    std::shared_ptr<const ShadowMaskCache::Mask> kept;
    cairo_surface_t* mask = nullptr;
    if (shadowMasks && uncut && !(st.shadowEdgeFade > 0)) {
        kept = keptShadowMask(box, stroke, alpha, sigma);
        if (kept) {
            // Cairo only reads a mask: the kept pixels stay as they are.
            mask = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(kept->pixels.data()), CAIRO_FORMAT_A8,
                                                       kept->width, kept->height, kept->stride);
        }
    }
    // A mask the size of a room (the glow of its floor edges) is leased from the scratch pool,
    // since fresh memory of that size is slow to touch. The lease outlives the surface made
    // on it.
    ScratchPool::Lease maskMemory;
    if (!mask) {
        const int maskWidth = box.x1 - box.x0, maskHeight = box.y1 - box.y0;
        const int maskStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, maskWidth);
        if (maskStride <= 0) return;
        const std::size_t maskBytes = std::size_t(maskStride) * std::size_t(maskHeight);
        if (maskBytes < kScratchMaskBytes) {
            mask = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight);
        } else {
            maskMemory = ScratchPool::canvas().lease(maskBytes);
            std::uint8_t* scratch = maskMemory.data();
            if (!scratch) return;
            std::memset(scratch, 0, maskBytes);
            mask = cairo_image_surface_create_for_data(scratch, CAIRO_FORMAT_A8, maskWidth, maskHeight, maskStride);
        }
        if (!drawShadowMask(mask, box, stroke, alpha, sigma)) {
            cairo_surface_destroy(mask);
            return;
        }
        if (st.shadowEdgeFade > 0) {
            fadeAtEdges(cairo_image_surface_get_data(mask), maskWidth, maskHeight, cairo_image_surface_get_stride(mask),
                        box.x0 + dx, box.y0 + dy);
        }
        cairo_surface_mark_dirty(mask);
    }
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }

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

void Canvas::Impl::fadeAtEdges(std::uint8_t* mask, int maskWidth, int maskHeight, int maskStride, int x0, int y0) const {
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

}  // namespace qv
