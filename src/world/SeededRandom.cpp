/*
 * Draws bounded integers and weighted choices from the generator's 64-bit stream. Both may advance
 * the state, so the order of calls decides later results.
 */
#include "world/SeededRandom.h"

#include "world/Fatal.h"

namespace qv {

std::int64_t SeededRandom::nextInt(std::int64_t n) {
    if (n <= 0) fatal("SeededRandom::nextInt called with a bound that is not positive");
    const auto un = static_cast<std::uint64_t>(n);
    // This is 2^64 mod n. Rejecting low halves below it removes the bias: for n = 3 it is 1, so
    // only a low half of 0 is redrawn.
    const std::uint64_t threshold = (0 - un) % un;
    for (;;) {
        const unsigned __int128 product = static_cast<unsigned __int128>(next()) * un;
        if (static_cast<std::uint64_t>(product) >= threshold) {
            return static_cast<std::int64_t>(product >> 64);
        }
    }
}

std::size_t SeededRandom::weightedIndex(std::span<const std::int64_t> weights) {
    if (weights.empty()) return 0;
    std::int64_t total = 0;
    for (std::int64_t w : weights) {
        if (__builtin_add_overflow(total, w, &total)) {
            fatal("SeededRandom::weightedIndex: the weights overflow when added");
        }
    }
    if (total <= 0) return 0;
    // Weights {5, 0, 2} with c = 5: 5 is subtracted, the zero weight can't match, and index 2 is
    // chosen.
    std::int64_t c = nextInt(total);
    for (std::size_t j = 0; j < weights.size(); ++j) {
        if (c < weights[j]) return j;
        c -= weights[j];
    }
    return weights.size() - 1;
}

}  // namespace qv
