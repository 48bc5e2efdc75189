#include "platform/ui/Compositor.h"

#include <algorithm>
#include <unordered_set>

// The pictures a compositor keeps between compositions, and when it lets them go.

namespace qv::view {

namespace {

// Kept pictures per place (a button at rest and pressed; one that takes three colours in
// turn, as START RUN does the class's, and the look it is moving through), and how many
// compositions an unused one stays.
constexpr std::size_t kKeptPerPlace = 4;
constexpr std::uint64_t kKeepPasses = 600;

}  // namespace

const Compositor::Kept* Compositor::find(const std::string& key, std::uint64_t digest) {
    const auto it = kept_.find(key);
    if (it == kept_.end()) return nullptr;
    for (Kept& k : it->second) {
        if (k.digest != digest) continue;
        k.lastUsed = pass_;
        return &k;
    }
    return nullptr;
}

const Compositor::Kept& Compositor::keep(const std::string& key, std::uint64_t digest, Bitmap bitmap,
                                         std::uint64_t version) {
    std::vector<Kept>& place = kept_[key];
    // A look painted for the last composition alone, and replaced now, was one on the way
    // (a press, a selection in motion): it goes first, so that the looks at rest stay.
    std::erase_if(place, [&](const Kept& k) { return k.painted + 1 == pass_ && k.lastUsed + 1 == pass_; });
    if (place.size() >= kKeptPerPlace) {
        auto oldest = std::min_element(place.begin(), place.end(),
                                       [](const Kept& a, const Kept& b) { return a.lastUsed < b.lastUsed; });
        place.erase(oldest);
    }
    place.push_back({digest, std::move(bitmap), version, pass_, pass_});
    return place.back();
}

void Compositor::forgetUnused() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        std::erase_if(it->second, [&](const Kept& k) { return k.lastUsed + kKeepPasses < pass_; });
        it = it->second.empty() ? kept_.erase(it) : std::next(it);
    }
    std::erase_if(crops_, [&](const auto& c) { return c.second.lastUsed != pass_; });
}

std::optional<Compositor::Kept> Compositor::findTwin(std::uint64_t digest) {
    for (auto& [key, place] : kept_) {
        for (Kept& k : place) {
            if (k.digest != digest) continue;
            k.lastUsed = pass_;
            return k;
        }
    }
    return std::nullopt;
}

std::size_t Compositor::bytesHeld() const {
    std::size_t bytes = 0;
    std::unordered_set<const std::uint8_t*> counted;  // a picture shared by places, once
    for (const auto& [key, place] : kept_) {
        for (const Kept& k : place) {
            if (counted.insert(k.bitmap.data()).second) bytes += k.bitmap.byteCount();
        }
    }
    for (const auto& [key, crop] : crops_) bytes += crop.bitmap.byteCount();
    return bytes + shadowMasks_.stats().bytes;
}

}  // namespace qv::view
