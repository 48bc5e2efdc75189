#pragma once

// Conversions of the canvas's pixels: 0xAARRGGBB words whose colour is premultiplied by
// their alpha (Cairo's ARGB32).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/canvas/Color.h"

namespace qv {

// The premultiplied pixel of a colour, its components held to 0 ... 1.
inline std::uint32_t premultipliedPixel(const Color& c) {
    const double alpha = std::clamp(c.a, 0.0, 1.0);
    auto channel = [alpha](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * alpha * 255)); };
    return (std::uint32_t(std::lround(alpha * 255)) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// The pixel with its alpha divided out again (straight colour), rounded to the nearest and
// held to 255 should a channel exceed its alpha. A clear pixel has no colour to recover and
// an opaque one none to divide: both come back as they are.
constexpr std::uint32_t unpremultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0 || a == 255) return argb;
    auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (straight((argb >> 16) & 255) << 16) | (straight((argb >> 8) & 255) << 8) | straight(argb & 255);
}

}  // namespace qv
