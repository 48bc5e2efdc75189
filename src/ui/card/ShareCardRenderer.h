#pragma once

// Draws the share card value the model keeps (app/ShareImage.h): the model is handed
// `drawShareCard` and `encodeShareCardPng` (AppModel::Services) and never draws itself.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/ShareImage.h"
#include "platform/canvas/Bitmap.h"
#include "world/RunResult.h"

namespace qv {

// Draws the card of `result` at scale 1 into exactly 1080 x 1350 pixels, without a window.
// None when the bitmap or the PNG cannot be made.
std::optional<ShareImage> renderShareCard(const RunResult& result, bool isBest);
// The same card's picture and caption without its PNG (`hasPng()` false); none when the
// bitmap cannot be made. Any thread: it keeps nothing between calls.
std::optional<ShareImage> drawShareCard(const RunResult& result, bool isBest);
// The PNG file of one card picture; none on failure (an empty bitmap). Any thread.
std::optional<std::vector<std::uint8_t>> encodeShareCardPng(const Bitmap& image);

}  // namespace qv
