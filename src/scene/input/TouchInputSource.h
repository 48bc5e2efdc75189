#pragma once

#include "world/Entities.h"

namespace qv {

class GameWorld;

// A source of records that the input router only points to: the on-screen controls.
class TouchInputSource {
public:
    virtual ~TouchInputSource() = default;
    virtual InputIntent sample(const GameWorld& world) = 0;
};

}  // namespace qv
