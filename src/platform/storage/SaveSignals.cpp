#include "platform/storage/SaveSignals.h"

#include <csignal>

namespace qv {
namespace {

// Whatever SIGTERM does in this process (the window layer turns it into a request to quit,
// which lets a save in progress end first) is what a hang-up does.
extern "C" void hangUpAsTerminate(int) { ::raise(SIGTERM); }

}  // namespace

void protectSavesFromSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction hangUp {};
    ::sigaction(SIGHUP, nullptr, &hangUp);
    if (hangUp.sa_handler == SIG_IGN) return;
    hangUp = {};
    hangUp.sa_handler = hangUpAsTerminate;
    hangUp.sa_flags = SA_RESTART;
    ::sigemptyset(&hangUp.sa_mask);
    ::sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace qv
