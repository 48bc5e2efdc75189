/*
 * Records a stop signal's number in a static flag while the object lives, and reinstates the saved
 * handlers when it goes.
 */
#include "platform/dispatch/StopSignals.h"

namespace qv {
namespace {

// A signal handler can reach nothing but a flag of static storage.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStop(int signal) { stopSignal = signal; }

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so a signal arriving during the loop is kept.
    stopSignal = 0;
    for (int i = 0; i < 2; ++i) {
        ::sigaction(kSignals[i], nullptr, &before_[i]);
        // installed_ stays false here, so the destructor skips this signal too.
        if (before_[i].sa_handler == SIG_IGN) continue;
        struct sigaction stop {};
        stop.sa_handler = noteStop;
        stop.sa_flags = SA_RESTART;
        ::sigemptyset(&stop.sa_mask);
        installed_[i] = ::sigaction(kSignals[i], &stop, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) {
        if (installed_[i]) ::sigaction(kSignals[i], &before_[i], nullptr);
    }
}

int StopSignals::requested() const { return stopSignal; }

}  // namespace qv
