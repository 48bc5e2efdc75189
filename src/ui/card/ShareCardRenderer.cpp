#include "ui/card/ShareCardRenderer.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/PngEncoder.h"
#include "ui/card/ShareCardView.h"
#include "ui/kit/Paint.h"

namespace qv {

using namespace kit;

std::optional<ShareImage> drawShareCard(const RunResult& result, bool isBest) {
    auto canvas = Canvas::create(ShareCardView::kWidth, ShareCardView::kHeight);
    if (!canvas) return std::nullopt;
    useTopDownSpace(*canvas, ShareCardView::kHeight, 1);
    ShareCardView{result, isBest}.draw(*canvas);
    return ShareImage(std::move(*canvas).takeBitmap(), result.shareText());
}

std::optional<ShareImage> renderShareCard(const RunResult& result, bool isBest) {
    auto drawn = drawShareCard(result, isBest);
    if (!drawn) return std::nullopt;
    auto png = encodeShareCardPng(drawn->image());
    if (!png) return std::nullopt;
    return drawn->withPng(std::move(*png));
}

std::optional<std::vector<std::uint8_t>> encodeShareCardPng(const Bitmap& image) { return encodeFastPng(image); }

}  // namespace qv
