#pragma once

#include <memory>

#include "platform/canvas/Bitmap.h"

namespace qv {

// A picture for the scene: an immutable bitmap (twice the point size in pixels) with the
// size in points it was asked for. Textures are handed out shared; "the same texture" is
// the same object. An empty texture has no pixels: a valid texture that shows nothing.
class Texture {
public:
    Texture(Bitmap bitmap, double width, double height) : bitmap_(std::move(bitmap)), width_(width), height_(height) {}

    const Bitmap& bitmap() const { return bitmap_; }
    bool empty() const { return bitmap_.empty(); }
    double width() const { return width_; }
    double height() const { return height_; }

private:
    Bitmap bitmap_;
    double width_;
    double height_;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace qv
