#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qv {

// Blurred shadow masks kept for the canvases that draw the same shadow again: the glows of a
// list's rows of one size and style are one mask, blurred once. A mask is found by everything
// that decides its pixels (the shape as it lands on the mask's pixels, the blur, the paint's
// alpha, the line settings), so a kept mask draws exactly what a fresh one would.
//
// Bounded by the bytes its masks hold: the least recently used go first, and a mask larger
// than a quarter of the bound is never kept. One owner hands it to the canvases it makes
// (Canvas::useShadowMasks); it belongs to that owner's thread.
class ShadowMaskCache {
public:
    static constexpr std::size_t kDefaultBytes = std::size_t(8) << 20;

    // An 8-bit alpha mask, rows `stride` bytes apart.
    struct Mask {
        int width = 0;
        int height = 0;
        int stride = 0;
        std::vector<std::uint8_t> pixels;
    };
    // The numbers that decide a mask's pixels (see the canvas's shadow painting).
    using Key = std::vector<double>;

    explicit ShadowMaskCache(std::size_t maxBytes = kDefaultBytes) : maxBytes_(maxBytes) {}
    ShadowMaskCache(const ShadowMaskCache&) = delete;
    ShadowMaskCache& operator=(const ShadowMaskCache&) = delete;

    // The largest mask kept.
    std::size_t largestMask() const { return maxBytes_ / 4; }
    // The mask kept under `key`, or none.
    std::shared_ptr<const Mask> find(const Key& key);
    // Keeps `mask` under `key` (unless it is too large to) and hands it back.
    std::shared_ptr<const Mask> keep(Key key, Mask mask);
    void clear();

    struct Stats {
        std::size_t made = 0;    // masks handed to keep()
        std::size_t reused = 0;  // masks found
        std::size_t masks = 0;   // masks held now
        std::size_t bytes = 0;   // their pixels
    };
    Stats stats() const;

private:
    struct Entry {
        std::shared_ptr<const Mask> mask;
        std::uint64_t lastUsed = 0;
    };

    std::size_t maxBytes_;
    std::map<Key, Entry> entries_;
    std::uint64_t clock_ = 0;
    std::size_t bytes_ = 0;
    std::size_t made_ = 0;
    std::size_t reused_ = 0;
};

}  // namespace qv
