#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/PixelMemory.h"

namespace qv {

// An immutable picture: premultiplied 32-bit ARGB pixels in native byte order (Cairo's
// format), rows top first, each `stride` bytes apart. Copies share the pixels. A default
// bitmap is empty: no pixels, width and height 0.
class Bitmap {
public:
    Bitmap() = default;
    // Takes the pixels as they are; an inconsistent size (stride too small for the width, too
    // few bytes) gives the empty bitmap.
    Bitmap(int width, int height, int stride, std::vector<std::uint8_t> pixels);
    Bitmap(int width, int height, int stride, PixelMemory pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::uint8_t* data() const { return pixels_.get(); }
    std::size_t byteCount() const { return byteCount_; }
    // Names these pixels for as long as the process runs: copies share it, and no other
    // picture ever has it, even one whose pixels come to lie where these lay. 0 when empty.
    std::uint64_t id() const { return id_; }

    // The premultiplied pixel 0xAARRGGBB at column x, row y counted from the top;
    // 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;

    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    // The same pixel with its alpha divided out again (straight colour).
    Rgba straightPixel(int x, int y) const;

    // Same size and the same visible pixels (padding bytes are ignored).
    bool samePixels(const Bitmap& other) const;

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::size_t byteCount_ = 0;
    std::uint64_t id_ = 0;
    std::shared_ptr<const std::uint8_t> pixels_;
};

// Stride Cairo wants for a row of `width` ARGB32 pixels; 0 when the width is out of range.
int bitmapStrideForWidth(int width);

// PNG with straight alpha, as image viewers expect. None for an empty bitmap or a failure.
std::optional<std::vector<std::uint8_t>> encodePng(const Bitmap& bitmap);
// Writes the PNG to a file; false when the bitmap is empty or the file cannot be written.
bool writePng(const Bitmap& bitmap, const std::string& path);
// Reads a PNG back (for tools and tests); none when it cannot be read.
std::optional<Bitmap> readPng(const std::string& path);

}  // namespace qv
