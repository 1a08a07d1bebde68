// Expansion engine: the odometer that moves the counters and both operand
// cursors from one element of C, or one block of elements, to the next.
#ifndef KELO_ODOMETER_H
#define KELO_ODOMETER_H

#include "engine/expansion_plan.h"
#include "engine/walk_cursors.h"

namespace kelo {

// An operand moves along d only where its extent is not 1 (last != 0).
template <bool complexA, bool complexB>
inline void moveForward(OperandCursor& a, OperandCursor& b,
                        const ExpansionPlan& plan, mwSize d) {
  if (plan.lastA[d] != 0) {
    a.realPos += plan.strideA[d];
    if constexpr (complexA) a.imagPos += plan.strideA[d];
  }
  if (plan.lastB[d] != 0) {
    b.realPos += plan.strideB[d];
    if constexpr (complexB) b.imagPos += plan.strideB[d];
  }
}

template <bool complexA, bool complexB>
inline void moveBack(OperandCursor& a, OperandCursor& b,
                     const ExpansionPlan& plan, mwSize d) {
  if (plan.lastA[d] != 0) {
    a.realPos -= plan.rewindA[d];
    if constexpr (complexA) a.imagPos -= plan.rewindA[d];
  }
  if (plan.lastB[d] != 0) {
    b.realPos -= plan.rewindB[d];
    if constexpr (complexB) b.imagPos -= plan.rewindB[d];
  }
}

// Moves the counters and both cursors to the next element of C, or, from
// firstDim up, to the next block of elements: the first dimension from
// firstDim not at its last index advances, every one below it wraps. The
// counters below firstDim are left alone (the walk keeps them at 0).
template <bool complexA, bool complexB>
inline void stepOdometer(ExpansionPlan& plan, OperandCursor& a,
                         OperandCursor& b, mwSize firstDim = 0) {
  for (mwSize d = firstDim; d < plan.dimCount; ++d) {
    if (plan.counter[d] != plan.lastC[d]) {
      ++plan.counter[d];
      moveForward<complexA, complexB>(a, b, plan, d);
      return;
    }
    plan.counter[d] = 0;
    moveBack<complexA, complexB>(a, b, plan, d);
  }
}

}  // namespace kelo

#endif
