#pragma once

#include "world/Entities.h"

namespace qv {

// InputIntent::merge: folds one source's record into the record a step is gathering.
// The longer movement wins (the accumulator keeps its own on a tie); a non-zero aim from the
// source replaces the accumulator's, with the source's aim distance when it has one; every
// button of either counts. Merging the sources in a fixed order gives the step's one record.
void merge(InputIntent& into, const InputIntent& source);

}  // namespace qv
