#pragma once

#include <cstdint>
#include <string>

#include "world/GameEvent.h"
#include "world/SeededRandom.h"
#include "world/Vec2.h"

namespace qv {

class GameWorld;

// A fingerprint of a whole run as it happened: every event in order with its payload, and the
// player's position after every step, written as text and fed through FNV-1a 64. Two runs with
// the same trace went the same way bit for bit; a replay that drifts from its live run shows
// up here at once.
class RunTrace {
public:
    // Call after each step, before the events are taken out of the world.
    void addStep(const GameWorld& world);

    std::uint64_t hash() const { return hash_; }
    std::string hex() const { return hexOf(hash_); }
    // A trace hash as 16 lower-case hexadecimal digits, as hex() writes it.
    static std::string hexOf(std::uint64_t hash);
    std::int64_t events() const { return events_; }
    std::int64_t steps() const { return steps_; }

private:
    void feed(const std::string& text) { hash_ = fnv1a64(text, hash_); }

    std::uint64_t hash_ = kFnvOffset;
    std::int64_t events_ = 0;
    std::int64_t steps_ = 0;
};

// The canonical text of one event: its kind's name and every payload field, reals written
// with 17 significant digits so that no bit of them is lost.
std::string canonicalText(const GameEvent& event);

}  // namespace qv
