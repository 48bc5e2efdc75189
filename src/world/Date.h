#pragma once

#include <chrono>

namespace qv {

// A moment in time, UTC, to the microsecond. The world never reads the clock: callers
// hand it dates (the end of a run, today's daily) as values of this type.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

}  // namespace qv
