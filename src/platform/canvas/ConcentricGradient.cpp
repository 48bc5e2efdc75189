#include "platform/canvas/Canvas.h"

#include "platform/canvas/internal/CanvasImpl.h"
#include "platform/canvas/PixelColor.h"

namespace qv {

namespace {

// 1024 premultiplied ARGB colours along a gradient, the first at its start and the last at
// its end; none for a gradient without stops to paint.
std::vector<std::uint32_t> gradientTable(const Gradient& g) {
    const GradientRamp ramp(g);
    if (ramp.empty()) return {};
    std::vector<std::uint32_t> table(1024);
    for (int i = 0; i < 1024; ++i) table[i] = premultipliedPixel(ramp.at(i / 1023.0));
    return table;
}

}  // namespace

// Radial gradients about one centre are by far the most common kind (glows, vignettes,
// washes) and Cairo's general two-circle rasteriser is slow for them, so they are computed
// here per device pixel into an image that is then painted through the clip.
bool drawConcentricGradient(Canvas::Impl& im, const Gradient& g, Point c, double r0, double r1, GradientExtend extend) {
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

}  // namespace qv
