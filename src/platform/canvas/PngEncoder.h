#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/canvas/Bitmap.h"

namespace qv {

// PNG bytes written for speed rather than size: light deflate compression and one simple
// row filter; a picture without transparency is stored as RGB, others as straight RGBA.
// Same pixels, same bytes. None for an empty bitmap or a failure.
std::optional<std::vector<std::uint8_t>> encodeFastPng(const Bitmap& bitmap);

}  // namespace qv
