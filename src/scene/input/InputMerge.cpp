/*
 * Combines input records field by field, so sources add to each other; their order decides only
 * the aim, where the last source that aims wins, and movement ties.
 */
#include "scene/input/InputMerge.h"

#include <cmath>

namespace qv {

void merge(InputIntent& into, const InputIntent& source) {
    // Squared lengths rank like lengths: (0, 1) replaces (0.6, 0), since 1 exceeds 0.36.
    if (source.move.lengthSquared() > into.move.lengthSquared()) into.move = source.move;
    if (std::abs(source.aim.x) >= 1e-9 || std::abs(source.aim.y) >= 1e-9) {
        into.aim = source.aim;
        if (source.aimDistance) into.aimDistance = source.aimDistance;
    }
    into.attack = into.attack || source.attack;
    into.special = into.special || source.special;
    into.specialPressed = into.specialPressed || source.specialPressed;
    into.dodgePressed = into.dodgePressed || source.dodgePressed;
    into.potionPressed = into.potionPressed || source.potionPressed;
    into.pausePressed = into.pausePressed || source.pausePressed;
}

}  // namespace qv
