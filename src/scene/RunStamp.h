#pragma once

#include "world/Date.h"
#include "world/Uuid.h"

namespace qv {

// A finished run's identity: the current date and a new random (version 4) identifier.
struct RunStamp {
    Date date;
    Uuid id;

    static RunStamp now();
};

}  // namespace qv
