#pragma once

#include "support/Gate.h"

namespace qv {

// Holds the share card's PNG encoder on the worker until the test lets it go. Declared after
// the worker, so it lets go before the worker joins, even when a test fails early.
using ShareCardGate = testing::Gate;

}  // namespace qv
