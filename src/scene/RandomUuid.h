#pragma once

#include "world/Uuid.h"

namespace qv {

// A new random identifier (version 4, RFC 4122 variant) from the system's random source: a
// finished run's id and a run session's.
Uuid randomUuid();

}  // namespace qv
