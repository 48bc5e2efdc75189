/*
 * Keeps masks in a map and stamps them from a counter at each hit or insertion, so the lowest
 * stamp marks the one to drop first. `bytes_` has to follow the pixel sizes through insertions and
 * removals.
 */
#include "platform/canvas/ShadowMaskCache.h"

#include <algorithm>

namespace qv {

std::shared_ptr<const ShadowMaskCache::Mask> ShadowMaskCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsed = ++clock_;
    ++reused_;
    return it->second.mask;
}

std::shared_ptr<const ShadowMaskCache::Mask> ShadowMaskCache::keep(Key key, Mask mask) {
    ++made_;
    auto kept = std::make_shared<const Mask>(std::move(mask));
    const std::size_t bytes = kept->pixels.size();
    if (bytes > largestMask()) return kept;
    // The old mask under this key leaves first: emplace would not replace it, and its bytes would
    // stay counted.
    if (auto same = entries_.find(key); same != entries_.end()) {
        bytes_ -= same->second.mask->pixels.size();
        entries_.erase(same);
    }
    // Evicted masks stay alive for callers still holding them.
    while (bytes_ + bytes > maxBytes_ && !entries_.empty()) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        bytes_ -= oldest->second.mask->pixels.size();
        entries_.erase(oldest);
    }
    entries_.emplace(std::move(key), Entry{kept, ++clock_});
    bytes_ += bytes;
    return kept;
}

void ShadowMaskCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

ShadowMaskCache::Stats ShadowMaskCache::stats() const { return {made_, reused_, entries_.size(), bytes_}; }

}  // namespace qv
