#pragma once

// The card of a finished run: drawn, then given its PNG, on the worker when there is one (at
// once without), and handed back to the main thread in two steps: the picture as soon as it is
// drawn, the whole card once its PNG is made. A card made for an earlier run is dropped when
// it comes back. Main thread only, but for the future of the card on its way.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "app/ShareImage.h"
#include "platform/canvas/Bitmap.h"
#include "platform/dispatch/MainQueue.h"
#include "world/RunResult.h"

namespace qv {

class BackgroundWorker;

class ShareCardJob {
public:
    using Future = std::shared_future<std::optional<ShareImage>>;

    struct Hands {
        MainQueue* queue = nullptr;
        BackgroundWorker* worker = nullptr;
        // Draws a card (its picture and caption); none when it cannot be drawn.
        std::function<std::optional<ShareImage>(const RunResult&, bool isBest)> draw;
        // The PNG of a card's picture; none on failure.
        std::function<std::optional<std::vector<std::uint8_t>>(const Bitmap&)> encode;
        // The card's picture has come back, its PNG still being made.
        std::function<void()> pictureShown;
        // The whole card (or none, when it could not be made) has come back.
        std::function<void()> collected;
    };

    explicit ShareCardJob(Hands hands);
    ~ShareCardJob();
    ShareCardJob(const ShareCardJob&) = delete;
    ShareCardJob& operator=(const ShareCardJob&) = delete;

    // Forgets the last card and any card still being made.
    void clear();
    // Forgets the last card and has the card of `result` made.
    void make(const RunResult& result, bool isBest);

    // The picture as soon as it is drawn, the whole card once made.
    const std::optional<ShareImage>& image() const { return image_; }
    // The card with its PNG, waiting for the worker if it is still being made; none when there
    // is no card or its PNG could not be made.
    const ShareImage* await();
    // The whole card as the worker will hand it back; none when no card is on its way.
    const std::optional<Future>& onItsWay() const { return pending_; }

private:
    // The worker's picture of the card of `generation` (its PNG still being made) is here.
    void showPicture(std::uint64_t generation, const ShareImage& picture);
    // The worker's whole card of `generation` has come back to the main thread.
    void collect(std::uint64_t generation);
    // The card being made, waited for if need be, becomes the card.
    void takePending();

    Hands hands_;
    std::optional<ShareImage> image_;
    // Counts the cards made, so an earlier run's card is dropped when it comes back.
    std::uint64_t generation_ = 0;
    // The card with its PNG, while the worker makes it.
    std::optional<Future> pending_;
    // The worker's hand-backs hold this weakly.
    std::shared_ptr<ShareCardJob*> self_;
};

}  // namespace qv
