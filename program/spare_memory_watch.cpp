/*
 * Hands spare memory back at the quarter-step whose index is GiveBackStep.
 */
#include "program/spare_memory_watch.h"
#include "program/spare_memory.h"

namespace rideo {

void SpareMemoryWatch::quarterStep(const RideStep& step) {
  if (step.index == GiveBackStep)
    SpareMemory::giveBack();
}
} // namespace rideo
