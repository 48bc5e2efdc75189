#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"

namespace qv {

// Every picture at its own pixel size (or enlarged) on a dark checkerboard (so glows and transparency
// show), its name written under it, laid out in rows no wider than maxWidth pixels.
struct ContactSheet {
    struct Item {
        std::string label;
        Bitmap bitmap;
    };
    static constexpr int kMaxZoom = 16;
    struct Size {
        int width = 0;
        int height = 0;
    };

    // zoom (1 ... kMaxZoom) enlarges every picture (1 shows the pixels as they are). Empty when
    // there is nothing to show or the sheet is too large for a canvas (see measure).
    static Bitmap make(const std::vector<Item>& items, int maxWidth = 1800, int zoom = 1);
    // The pixel size make would give the sheet, without drawing it; none for no items.
    static std::optional<Size> measure(const std::vector<Item>& items, int maxWidth = 1800, int zoom = 1);
};

}  // namespace qv
