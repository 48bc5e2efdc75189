#include "app/ShareCardJob.h"

#include <utility>

#include "platform/dispatch/BackgroundWorker.h"

namespace qv {

namespace {

// A drawn card with its PNG; none when either cannot be made (a card that cannot be saved is
// not offered, as one that could not be drawn).
std::optional<ShareImage> completeCard(std::optional<ShareImage> drawn,
                                       const std::function<std::optional<std::vector<std::uint8_t>>(const Bitmap&)>& encode) {
    if (!drawn || drawn->hasPng()) return drawn;
    if (!encode) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> png = encode(drawn->image());
    if (!png || png->empty()) return std::nullopt;
    return drawn->withPng(std::move(*png));
}

}  // namespace

ShareCardJob::ShareCardJob(Hands hands) : hands_(std::move(hands)), self_(std::make_shared<ShareCardJob*>(this)) {}

ShareCardJob::~ShareCardJob() { self_.reset(); }

void ShareCardJob::clear() {
    ++generation_;
    image_.reset();
    pending_.reset();
}

void ShareCardJob::make(const RunResult& result, bool isBest) {
    clear();
    if (!hands_.draw) return;
    if (!hands_.worker || !hands_.queue) {
        image_ = completeCard(hands_.draw(result, isBest), hands_.encode);
        return;
    }
    // The picture (tens of milliseconds) and then its PNG are made on the worker, so the
    // results' first frame never waits for them; the picture shows as soon as it is drawn.
    auto promise = std::make_shared<std::promise<std::optional<ShareImage>>>();
    pending_ = promise->get_future().share();
    hands_.worker->submit([draw = hands_.draw, encode = hands_.encode, result, isBest, promise, queue = hands_.queue,
                           weak = std::weak_ptr<ShareCardJob*>(self_), generation = generation_] {
        std::optional<ShareImage> drawn = draw(result, isBest);
        if (drawn && !drawn->hasPng() && encode) {
            queue->post([weak, generation, picture = *drawn] {
                if (auto self = weak.lock()) (*self)->showPicture(generation, picture);
            });
        }
        promise->set_value(completeCard(std::move(drawn), encode));
        queue->post([weak, generation] {
            if (auto self = weak.lock()) (*self)->collect(generation);
        });
    });
}

void ShareCardJob::showPicture(std::uint64_t generation, const ShareImage& picture) {
    // A later run has replaced the card, or the whole card is here already.
    if (generation != generation_ || !pending_ || image_) return;
    image_ = picture;
    if (hands_.pictureShown) hands_.pictureShown();
}

void ShareCardJob::takePending() {
    if (!pending_) return;
    image_ = pending_->get();
    pending_.reset();
}

void ShareCardJob::collect(std::uint64_t generation) {
    // A later run (or none) has replaced the card this one was made for.
    if (generation != generation_) return;
    // SHARE may have waited for the card already; the owner hears of it here all the same.
    takePending();
    if (hands_.collected) hands_.collected();
}

const ShareImage* ShareCardJob::await() {
    takePending();
    return image_ && image_->hasPng() ? &*image_ : nullptr;
}

}  // namespace qv
