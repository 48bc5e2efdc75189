#include "platform/scene/TexturePixels.h"

#include <cstring>

#include "platform/canvas/PixelColor.h"

namespace qv {

std::vector<std::uint32_t> packedPremultiplied(const Bitmap& bitmap) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * w, bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride(),
                    static_cast<std::size_t>(w) * 4);
    }
    return out;
}

bool isOpaque(const Bitmap& bitmap) {
    if (bitmap.empty()) return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride());
        std::uint32_t all = 0xff000000u;
        for (int x = 0; x < bitmap.width(); ++x) all &= row[x];
        if ((all >> 24) != 255) return false;
    }
    return true;
}

std::vector<std::uint32_t> straightWithBleed(const Bitmap& bitmap) {
    std::vector<std::uint32_t> px = packedPremultiplied(bitmap);
    const int w = bitmap.width();
    const int h = bitmap.height();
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
            if (n > 0) p = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    return px;
}

std::vector<std::uint32_t> silhouette(const Bitmap& bitmap, bool premultiplied) {
    std::vector<std::uint32_t> px = packedPremultiplied(bitmap);
    for (std::uint32_t& p : px) {
        const std::uint32_t a = p >> 24;
        const std::uint32_t c = premultiplied ? a : 255;
        p = (a << 24) | (c << 16) | (c << 8) | c;
    }
    return px;
}

}  // namespace qv
