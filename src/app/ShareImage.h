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
// The picture comes first: the PNG is made from it later, off the main thread, so the results
// show at once. Until then the card has no bytes (`hasPng()` is false).
//
// A plain value: the interface draws it (ui/card/ShareCardRenderer.h) and the model is
// handed that renderer (AppModel::Services::drawShareCard), so the model's layer does not draw.
class ShareImage {
public:
    static constexpr const char* kSuggestedFileName = "Quorvale.png";

    // A card from its parts: what the renderer makes, or a stand-in in tests.
    ShareImage(std::vector<std::uint8_t> png, Bitmap image, std::string caption)
        : pngData_(std::move(png)), image_(std::move(image)), caption_(std::move(caption)) {}

    // A drawn card whose PNG is still to be made, with a smaller copy of its picture for the
    // screen (none: the picture itself).
    ShareImage(Bitmap image, std::string caption, Bitmap preview = {})
        : image_(std::move(image)), preview_(std::move(preview)), caption_(std::move(caption)) {}

    // The same card with its PNG made.
    ShareImage withPng(std::vector<std::uint8_t> png) const {
        ShareImage card(std::move(png), image_, caption_);
        card.preview_ = preview_;
        return card;
    }

    bool hasPng() const { return !pngData_.empty(); }
    const std::vector<std::uint8_t>& pngData() const { return pngData_; }
    const Bitmap& image() const { return image_; }
    // The picture as the screen shows it, smaller: made with the picture, off the main thread,
    // so that showing it costs the screen little.
    const Bitmap& preview() const { return preview_.empty() ? image_ : preview_; }
    const std::string& caption() const { return caption_; }

    friend bool operator==(const ShareImage& a, const ShareImage& b) { return a.pngData_ == b.pngData_; }

private:
    std::vector<std::uint8_t> pngData_;
    Bitmap image_;
    Bitmap preview_;
    std::string caption_;
};

}  // namespace qv
