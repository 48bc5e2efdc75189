#pragma once

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"

namespace qv::view::testing {

// How many pixels of two pictures of one size differ by more than `tolerance` in a channel
// (premultiplied); every pixel when the sizes differ.
inline int pixelsDiffering(const Bitmap& a, const Bitmap& b, int tolerance = 2) {
    if (a.width() != b.width() || a.height() != b.height()) return std::max(a.width() * a.height(), b.width() * b.height());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// Where the first pixel more than `tolerance` apart is, and its two values, for a message.
inline std::string firstDifference(const Bitmap& a, const Bitmap& b, int tolerance = 2) {
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > tolerance) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d): %08x, not %08x", x, y, p, q);
                    return text;
                }
            }
        }
    }
    return "none";
}

// A picture of one colour (premultiplied ARGB).
inline Bitmap solidBitmap(int width, int height, std::uint32_t argb) {
    const int stride = bitmapStrideForWidth(width);
    std::vector<std::uint8_t> pixels(std::size_t(stride) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) std::memcpy(pixels.data() + std::size_t(y) * stride + std::size_t(x) * 4, &argb, 4);
    }
    return Bitmap(width, height, stride, std::move(pixels));
}

}  // namespace qv::view::testing
