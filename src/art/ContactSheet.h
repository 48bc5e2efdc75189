#pragma once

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
    // zoom enlarges every picture (1 shows the pixels as they are).
    static Bitmap make(const std::vector<Item>& items, int maxWidth = 1800, int zoom = 1);
};

}  // namespace qv
