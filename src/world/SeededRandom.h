#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

// The splitmix64 finaliser (no gamma added inside: callers add it where they need it).
constexpr std::uint64_t splitmix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

inline constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ULL;
inline constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

// FNV-1a 64 over bytes; `seed` continues an earlier hash so long texts can be fed in pieces.
constexpr std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t seed = kFnvOffset) {
    std::uint64_t h = seed;
    for (char c : bytes) {
        h ^= static_cast<std::uint8_t>(c);
        h *= kFnvPrime;
    }
    return h;
}

// xoshiro256**, the one generator kind of the game. Each owner keeps exactly one and
// passes it by reference; copying it copies the stream.
struct SeededRandom {
    std::uint64_t s0 = 0;
    std::uint64_t s1 = 0;
    std::uint64_t s2 = 0;
    std::uint64_t s3 = 0;

    static constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ULL;

    static constexpr SeededRandom init(std::uint64_t seed) {
        SeededRandom r;
        r.s0 = splitmix64(seed + kGamma);
        r.s1 = splitmix64(seed + 2 * kGamma);
        r.s2 = splitmix64(seed + 3 * kGamma);
        r.s3 = splitmix64(seed + 4 * kGamma);
        if ((r.s0 | r.s1 | r.s2 | r.s3) == 0) r.s0 = kGamma;
        return r;
    }
    // A generator holding exactly these words, unmixed.
    static constexpr SeededRandom fromState(std::uint64_t a, std::uint64_t b, std::uint64_t c,
                                            std::uint64_t d) {
        SeededRandom r;
        r.s0 = a;
        r.s1 = b;
        r.s2 = c;
        r.s3 = d;
        return r;
    }

    constexpr std::uint64_t next() {
        const std::uint64_t result = rotl(s1 * 5, 7) * 9;
        const std::uint64_t t = s1 << 17;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = rotl(s3, 45);
        return result;
    }

    // Uniform in [0, n); n must be positive (stops the program otherwise).
    std::int64_t nextInt(std::int64_t n);
    // Index chosen in proportion to the weights; 0 without drawing for an empty list or a
    // total that is not positive. An overflowing total stops the program.
    std::size_t weightedIndex(std::span<const std::int64_t> weights);
    // Uniform in [0, 1) with 53 random bits; consumes exactly one `next`.
    constexpr double nextDouble() {
        return static_cast<double>(next() >> 11) * 1.1102230246251565e-16;
    }

    friend constexpr bool operator==(const SeededRandom&, const SeededRandom&) = default;

private:
    static constexpr std::uint64_t rotl(std::uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
};

}  // namespace qv
