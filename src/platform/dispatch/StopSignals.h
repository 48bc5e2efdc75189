#pragma once

#include <csignal>

namespace qv {

// What asks the process to stop (SIGTERM, SIGINT, and SIGHUP, which the stores turn into
// SIGTERM) heard by a loop that has no window to hear it through. SDL's own handler turns
// these signals into a quit event, and only a window's event loop reads those: a loop without
// a window checks `requested()` between its tasks instead.
//
// While it lives its handler replaces whatever was there (SDL's included); a signal the
// process was started to ignore stays ignored. Its destructor puts the handlers before it
// back. One at a time, built and destroyed on the main thread.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A stop was asked for since this was built; the signal's number, or 0.
    int requested() const;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT};
    struct sigaction before_[2] {};
    bool installed_[2] = {false, false};
};

}  // namespace qv
