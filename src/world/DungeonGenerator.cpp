#include "world/Dungeon.h"

namespace qv {

Dungeon Dungeon::generate(std::uint64_t seed) {
    Dungeon d;
    d.seed = seed;
    return d;
}

}  // namespace qv
