#include "ui/card/ShareCardRenderer.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/PngEncoder.h"
#include "ui/card/ShareCardView.h"
#include "ui/kit/Paint.h"

namespace qv {

using namespace kit;

std::optional<ShareImage> renderShareCard(const RunResult& result, bool isBest) {
    auto canvas = Canvas::create(ShareCardView::kWidth, ShareCardView::kHeight);
    if (!canvas) return std::nullopt;
    useTopDownSpace(*canvas, ShareCardView::kHeight, 1);
    ShareCardView{result, isBest}.draw(*canvas);
    Bitmap image = std::move(*canvas).takeBitmap();
    auto png = encodeShareCardPng(image);
    if (!png) return std::nullopt;
    return ShareImage(std::move(*png), std::move(image), result.shareText());
}

std::optional<std::vector<std::uint8_t>> encodeShareCardPng(const Bitmap& image) { return encodeFastPng(image); }

}  // namespace qv
