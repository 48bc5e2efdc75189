/*
 * Paints the share card on an off-screen canvas and packs the bitmap with its caption, a half-size
 * preview and, if wanted, a PNG. drawShareCard() makes the picture, and renderShareCard() adds the
 * encoding step to it. A failed canvas or encoder ends in an empty optional.
 */
#include "ui/card/ShareCardRenderer.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/PngEncoder.h"
#include "ui/card/ShareCardView.h"
#include "ui/kit/ScreenPainting.h"

namespace qv {

using namespace kit;

namespace {

// Every 2 x 2 block of pixels averaged into one (premultiplied pixels average as they are).
Bitmap halfSize(const Bitmap& picture) {
    // An odd last column or row is dropped. The card's 1080 x 1350 becomes 540 x 675.
    const int w = picture.width() / 2, h = picture.height() / 2;
    const int stride = bitmapStrideForWidth(w);
    if (w == 0 || h == 0 || stride == 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* top = picture.data() + static_cast<std::size_t>(2 * y) * picture.stride();
        const std::uint8_t* bottom = top + picture.stride();
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < 4 * w; ++x) {
            // x counts bytes, four to a pixel: x = 5 is channel 1 of pixel 1, so i = 9 and its
            // right neighbour is 13.
            const int i = (x / 4) * 8 + x % 4;
            // Adding 2 rounds to the nearest value: a sum of 6 gives 2, a sum of 5 gives 1.
            out[x] = std::uint8_t((top[i] + top[i + 4] + bottom[i] + bottom[i + 4] + 2) / 4);
        }
    }
    return Bitmap(w, h, stride, std::move(pixels));
}

}  // namespace

std::optional<ShareImage> drawShareCard(const RunResult& result, bool isBest) {
    auto canvas = Canvas::create(ShareCardView::kWidth, ShareCardView::kHeight);
    if (!canvas) return std::nullopt;
    useTopDownSpace(*canvas, ShareCardView::kHeight, 1);
    ShareCardView{result, isBest}.draw(*canvas);
    Bitmap picture = std::move(*canvas).takeBitmap();
    // The preview has to be made before the picture is moved into the ShareImage below.
    Bitmap preview = halfSize(picture);
    return ShareImage(std::move(picture), result.shareText(), std::move(preview));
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
