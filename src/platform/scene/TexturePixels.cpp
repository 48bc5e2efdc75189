/*
 * Derives pixel arrays and measurements from a bitmap of 32-bit premultiplied texels with alpha in
 * the top byte. The straight-alpha and silhouette versions start from the same tightly packed copy
 * and rewrite it in place, while the opacity test, the ink bounds and the resampler read the
 * bitmap's rows directly through its stride. Resampling first works out the sample positions for
 * both axes, then filters rows across and blends pairs of them down. Nothing here changes the
 * bitmap or keeps state between calls.
 */
#include "platform/scene/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas/PixelColor.h"

namespace qv {

std::vector<std::uint32_t> packedPremultiplied(const Bitmap& bitmap) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Copied row by row because the stride may be longer than the row's own w * 4 bytes; the
        // result has no gaps.
        std::memcpy(out.data() + static_cast<std::size_t>(y) * w, bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride(),
                    static_cast<std::size_t>(w) * 4);
    }
    return out;
}

bool isOpaque(const Bitmap& bitmap) {
    if (bitmap.empty()) return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride());
        // ANDing a row together leaves the top byte at 255 only if each alpha in it is 255, so one
        // test per row is enough.
        std::uint32_t all = 0xff000000u;
        for (int x = 0; x < bitmap.width(); ++x) all &= row[x];
        if ((all >> 24) != 255) return false;
    }
    return true;
}

InkBox inkBox(const Bitmap& bitmap) {
    const int w = bitmap.width(), h = bitmap.height();
    int x0 = w, y0 = h, x1 = 0, y1 = 0;  // the inked texels, [x0, x1) x [y0, y1)
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride());
        // A texel counts as ink if any of its bits is set. The backward scan below needs no bound,
        // since a row that gets that far holds at least one such texel.
        int first = 0;
        while (first < w && row[first] == 0) ++first;
        if (first == w) continue;
        int last = w;
        while (row[last - 1] == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y + 1;
    }
    // With no ink x1 is still 0, so this also returns before the divisions when the width is 0.
    if (x1 <= x0) return {0, 0, 0, 0};
    // Grown by one texel on each side within the picture, then made fractions: ink in columns 3 to
    // 5 of 10 gives x0 = 3 and x1 = 6, so 0.2 to 0.7.
    return {float(std::max(x0 - 1, 0)) / float(w), float(std::max(y0 - 1, 0)) / float(h),
            float(std::min(x1 + 1, w)) / float(w), float(std::min(y1 + 1, h)) / float(h)};
}

std::vector<std::uint32_t> straightWithBleed(const Bitmap& bitmap) {
    std::vector<std::uint32_t> px = packedPremultiplied(bitmap);
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Done before the bleed, so that the averages below are of full-strength colours and not of
    // ones darkened by their alpha.
    for (std::uint32_t& p : px) p = unpremultiplied(p);
    // One ring of bleed is all that bilinear filtering ever reaches.
    const std::vector<std::uint32_t> source = px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t& p = px[static_cast<std::size_t>(y) * w + x];
            if ((p >> 24) != 0) continue;
            std::uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::uint32_t q = source[static_cast<std::size_t>(ny) * w + nx];
                    if ((q >> 24) == 0) continue;
                    r += (q >> 16) & 255;
                    g += (q >> 8) & 255;
                    b += q & 255;
                    ++n;
                }
            }
            // The average keeps alpha 0, so the texel stays invisible and lends only its colour:
            // neighbours with red 200 and 100 give 150.
            if (n > 0) p = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    return px;
}

namespace {

// Where a pixel of the copy samples the picture along one axis: between texels i0 and i1, the
// weight of i1 in 256ths.
struct Tap {
    int i0, i1;
    std::uint32_t w;
};

std::vector<Tap> tapsAlong(int texels, int pixels) {
    std::vector<Tap> taps(static_cast<std::size_t>(pixels));
    const double ratio = double(texels) / double(pixels);
    for (int x = 0; x < pixels; ++x) {
        // Pixel centres are mapped onto texel centres: 4 texels to 2 pixels puts pixel 0 at u =
        // 0.5, halfway between texels 0 and 1, with weight 128.
        const double u = (x + 0.5) * ratio - 0.5;
        const double below = std::floor(u);
        const int i = static_cast<int>(below);
        // Past an edge both indices clamp to the same texel, so the weight no longer matters.
        // Rounding can bring the weight to 256 but not above, so 256 - w never wraps.
        taps[static_cast<std::size_t>(x)] = {std::clamp(i, 0, texels - 1), std::clamp(i + 1, 0, texels - 1),
                                             static_cast<std::uint32_t>(std::lround((u - below) * 256))};
    }
    return taps;
}

}  // namespace

std::vector<std::uint32_t> linearResampled(const Bitmap& bitmap, int width, int height) {
    // Returning here also keeps zero sizes out of the division in tapsAlong.
    if (bitmap.empty() || width <= 0 || height <= 0) return {};
    const std::vector<Tap> across = tapsAlong(bitmap.width(), width);
    const std::vector<Tap> down = tapsAlong(bitmap.height(), height);
    const std::size_t rowValues = static_cast<std::size_t>(width) * 4;
    // A picture row filtered across (each channel in 256ths), kept while the next rows of the
    // copy sample it too.
    struct FilteredRow {
        int source = -1;
        std::vector<std::uint32_t> values;
    };
    // Source -1 matches no picture row, so the first use of each buffer filters.
    FilteredRow upper{-1, std::vector<std::uint32_t>(rowValues)}, lower{-1, std::vector<std::uint32_t>(rowValues)};
    const auto filter = [&](int source, FilteredRow& row) {
        if (row.source == source) return;
        row.source = source;
        const std::uint8_t* texels = bitmap.data() + static_cast<std::size_t>(source) * bitmap.stride();
        std::uint32_t* out = row.values.data();
        for (const Tap& t : across) {
            const std::uint8_t* a = texels + static_cast<std::size_t>(t.i0) * 4;
            const std::uint8_t* b = texels + static_cast<std::size_t>(t.i1) * 4;
            // Works on stored premultiplied bytes, so transparent texels add no colour of their
            // own. The sums stay scaled by 256 for the second pass.
            for (int c = 0; c < 4; ++c) *out++ = a[c] * (256 - t.w) + b[c] * t.w;
        }
    };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    auto* out = reinterpret_cast<std::uint8_t*>(pixels.data());
    for (const Tap& t : down) {
        // The rows only move down: the lower row of one pixel row is often the next one's upper.
        if (lower.source == t.i0) std::swap(upper, lower);
        filter(t.i0, upper);
        filter(t.i1, lower);
        const std::uint32_t* a = upper.values.data();
        const std::uint32_t* b = lower.values.data();
        // Both weights together scale by 65536, and 32768 is half of that, for rounding. The
        // largest sum, 255 * 65536 + 32768, fits in 32 bits and still shifts down to 255.
        for (std::size_t k = 0; k < rowValues; ++k) {
            *out++ = static_cast<std::uint8_t>((a[k] * (256 - t.w) + b[k] * t.w + 32768) >> 16);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> silhouette(const Bitmap& bitmap, bool premultiplied) {
    std::vector<std::uint32_t> px = packedPremultiplied(bitmap);
    for (std::uint32_t& p : px) {
        const std::uint32_t a = p >> 24;
        // White at the texel's own alpha, for the draw to tint: alpha 128 gives 0x80808080
        // premultiplied and 0x80ffffff straight.
        const std::uint32_t c = premultiplied ? a : 255;
        p = (a << 24) | (c << 16) | (c << 8) | c;
    }
    return px;
}

}  // namespace qv
