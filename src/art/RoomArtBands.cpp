// A room picture drawn as horizontal bands at the same time, for the one room the main
// thread needs at once. Each band paints the whole room into a canvas of its own rows,
// shifted by a whole number of pixels, so every pixel comes out as in the single picture
// (glows reaching in from beyond a band's edge are blurred from shapes the canvas clips
// only after the blur).

#include <algorithm>
#include <atomic>
#include <memory>
#include <cmath>
#include <cstring>
#include <latch>
#include <vector>

#include "art/RoomArt.h"
#include "platform/dispatch/BackgroundWorker.h"
#include "platform/canvas/PixelMemory.h"

namespace qv::RoomArt {

namespace {

struct Band {
    int top = 0;     // first row of the picture it fills
    int rows = 0;
    std::optional<Bitmap> pixels;
};

void paintBand(const Room& room, double scale, int width, int height, Band& band) {
    std::optional<Canvas> canvas = Canvas::create(width, band.rows);
    if (!canvas) return;
    // Shift the room by whole pixels so this band's rows land in the canvas (y up).
    canvas->translate(0, band.rows - height + band.top);
    canvas->scale(scale, scale);
    paintRoom(*canvas, room, kRoomRows, kRoomColumns, kRoomWidth, kRoomHeight, kTileSize);
    band.pixels = std::move(*canvas).takeBitmap();
}

}  // namespace

std::optional<Bitmap> floorImageInBands(const Room& room, double scale, BackgroundWorker& pool, int bands) {
    if (!std::isfinite(scale)) return std::nullopt;
    const double w = std::ceil(960 * scale);
    const double h = std::ceil(576 * scale);
    const auto maxSide = static_cast<double>(Canvas::kMaxSide);
    if (!(w <= maxSide) || !(h <= maxSide)) return std::nullopt;
    const int width = std::max(1, static_cast<int>(w));
    const int height = std::max(1, static_cast<int>(h));
    bands = std::clamp(bands, 1, std::max(1, height / 16));
    if (bands == 1) return floorImage(room, scale);

    // Bands are taken one at a time by whoever is free, the calling thread too, so a busy
    // pool only means the caller draws more of them itself. Helpers that start after the
    // picture is done find nothing left; the shared state outlives the call for them.
    struct Work {
        Room room;
        double scale;
        int width, height;
        std::vector<Band> parts;
        std::atomic<int> next{0};
        std::latch done;
        Work(const Room& r, double s, int wd, int ht, int n) : room(r), scale(s), width(wd), height(ht), parts(n), done(n) {}
        void drawBands() {
            for (int i = next++; i < static_cast<int>(parts.size()); i = next++) {
                paintBand(room, scale, width, height, parts[static_cast<std::size_t>(i)]);
                done.count_down();
            }
        }
    };
    auto work = std::make_shared<Work>(room, scale, width, height, bands);
    for (int i = 0; i < bands; ++i) {
        work->parts[i].top = height * i / bands;
        work->parts[i].rows = height * (i + 1) / bands - work->parts[i].top;
    }
    for (int i = 1; i < bands; ++i) pool.submit([work] { work->drawBands(); });
    work->drawBands();
    work->done.wait();

    for (const Band& band : work->parts) {
        if (!band.pixels) return std::nullopt;
    }
    const int stride = work->parts[0].pixels->stride();
    std::optional<PixelMemory> memory = PixelMemory::allocate(static_cast<std::size_t>(stride) * height);
    if (!memory) return std::nullopt;
    for (const Band& band : work->parts) {
        std::memcpy(memory->data() + static_cast<std::size_t>(band.top) * stride, band.pixels->data(),
                    static_cast<std::size_t>(band.rows) * stride);
    }
    return Bitmap(width, height, stride, std::move(*memory));
}

}  // namespace qv::RoomArt
