#pragma once

#include <chrono>
#include <functional>

namespace qv {

// Seconds on a monotonic clock. Everything that waits in game time-of-day terms (fades,
// timers) reads one of these, so tests can hand in a clock they move by hand.
using Clock = std::function<double()>;

inline double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A clock that only moves when told to.
class ManualClock {
public:
    double now() const { return now_; }
    void advance(double seconds) { now_ += seconds; }
    Clock clock() const { return [this] { return now_; }; }

private:
    double now_ = 0;
};

}  // namespace qv
