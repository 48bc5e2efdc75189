#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "world/RunResult.h"

namespace qv {

// A finished run's share card: the PNG file, the bitmap it was made from and the plain-text
// caption. The model keeps the card of its last run as this value and the results screen
// shows and shares the same value. Two cards are equal when their PNG bytes are.
//
// The card is drawn by the interface (ui/card, library qv_ui_card), which defines `render`
// and `encodePNG`; the model never calls them itself but is handed a renderer
// (AppModel::Services::renderShareCard), so the model's layer does not draw.
class ShareImage {
public:
    static constexpr const char* kSuggestedFileName = "Quorvale.png";

    // Draws the card of `result` at scale 1 into exactly 1080 x 1350 pixels, without a
    // window. None when the bitmap or the PNG cannot be made.
    static std::optional<ShareImage> render(const RunResult& result, bool isBest);
    // The PNG file of one image; none on failure (an empty bitmap).
    static std::optional<std::vector<std::uint8_t>> encodePNG(const Bitmap& image);

    // A card from its parts: what `render` makes, or a stand-in in tests.
    ShareImage(std::vector<std::uint8_t> png, Bitmap image, std::string caption)
        : pngData_(std::move(png)), image_(std::move(image)), caption_(std::move(caption)) {}

    const std::vector<std::uint8_t>& pngData() const { return pngData_; }
    const Bitmap& image() const { return image_; }
    const std::string& caption() const { return caption_; }

    friend bool operator==(const ShareImage& a, const ShareImage& b) { return a.pngData_ == b.pngData_; }

private:
    std::vector<std::uint8_t> pngData_;
    Bitmap image_;
    std::string caption_;
};

}  // namespace qv
