#pragma once

// Pixel conversions for uploading a bitmap to the renderer.
//
// A renderer with custom blend modes (OpenGL) takes the premultiplied pixels as they are and
// blends them as premultiplied. One without (the software renderer) blends straight colour:
// there every transparent pixel takes the average colour of its visible neighbours, so that
// linear filtering across an edge never mixes in black (the dark fringe).

#include <cstdint>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/scene/internal/TexturePart.h"

namespace qv {

// Rows packed width x 4 bytes apart, 0xAARRGGBB words.
std::vector<std::uint32_t> packedPremultiplied(const Bitmap& bitmap);
std::vector<std::uint32_t> straightWithBleed(const Bitmap& bitmap);
// Whether every pixel covers whole (alpha 255): such a picture hides what is below it.
bool isOpaque(const Bitmap& bitmap);
// Where the picture's ink lies (a premultiplied texel that is not all zero), with a clear
// texel around it where there is room; empty when every texel is clear.
InkBox inkBox(const Bitmap& bitmap);
// The picture at width x height as a GPU's linear filter samples it at each pixel's centre
// (edges clamped): its copy for being drawn at that size texel for pixel. Premultiplied in,
// premultiplied out.
std::vector<std::uint32_t> linearResampled(const Bitmap& bitmap, int width, int height);
// The silhouette: white wherever the picture covers, with its alpha (premultiplied or
// straight).
std::vector<std::uint32_t> silhouette(const Bitmap& bitmap, bool premultiplied);

}  // namespace qv
