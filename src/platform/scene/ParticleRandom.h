#pragma once

#include <cstdint>

namespace qv {

// The presentation's own random numbers (xoshiro256**), kept apart from the world's so that
// particles can never change what a run computes. One per scene, seeded by a constant, so
// the same frames draw the same particles.
class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed = 0x5EED0F9A471C1E5ull) {
        for (auto& word : s_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in value ± range / 2 (exactly the value when the range is 0).
    double around(double value, double range) {
        const double u = unit();
        return value + (u - 0.5) * range;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

}  // namespace qv
