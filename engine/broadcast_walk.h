// Expansion engine: the walk over every element of C in storage order.
// C[c] = f(A[posA(c)], B[posB(c)]) for every c, where posA(c) is
// sum over d of c[d] * strideA[d] taken where A's extent is not 1.
#ifndef KELO_BROADCAST_WALK_H
#define KELO_BROADCAST_WALK_H

#include "engine/element_types.h"
#include "engine/expansion_plan.h"

namespace kelo {

// Read positions of one operand; imagPos is used only where the operand is
// complex and always designates the same element as realPos.
struct OperandCursor {
  const double* realPos;
  const double* imagPos;
};

// Write positions in C: a double or a logical plane, and the imaginary
// plane where C is complex.
template <typename ElementC>
struct ResultCursor {
  ElementC* pos;
  double* imagPos;
  ElementC* endPos;
};

template <bool complexC>
inline void storeElement(ResultCursor<double>& c, ComplexParts value) {
  *c.pos = value.re;
  if constexpr (complexC) *c.imagPos = value.im;
}

template <bool complexC>
inline void storeElement(ResultCursor<mxLogical>& c, bool value) {
  *c.pos = static_cast<mxLogical>(value);
}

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

// Moves the counters and both cursors to the next element of C: the first
// dimension not at its last index advances, every one below it wraps.
template <bool complexA, bool complexB>
inline void stepOdometer(ExpansionPlan& plan, OperandCursor& a,
                         OperandCursor& b) {
  for (mwSize d = 0; d < plan.dimCount; ++d) {
    if (plan.counter[d] != plan.lastC[d]) {
      ++plan.counter[d];
      moveForward<complexA, complexB>(a, b, plan, d);
      return;
    }
    plan.counter[d] = 0;
    moveBack<complexA, complexB>(a, b, plan, d);
  }
}

// Applies `element` (inlined: one loop instance per element function) to
// the current values of A and B at every element of C. The imaginary value
// of a real operand is not read; 0 stands in and the element function
// ignores it. Ends when C's position reaches its end, not by the odometer.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
inline void broadcastWalk(ExpansionPlan& plan, OperandCursor a,
                          OperandCursor b, ResultCursor<ElementC> c,
                          ElementFunction element) {
  c.endPos = c.pos + plan.elementCount;
  while (c.pos < c.endPos) {
    const double imA = complexA ? *a.imagPos : 0.0;
    const double imB = complexB ? *b.imagPos : 0.0;
    storeElement<complexC>(c, element(*a.realPos, imA, *b.realPos, imB));
    ++c.pos;
    if constexpr (complexC) ++c.imagPos;
    stepOdometer<complexA, complexB>(plan, a, b);
  }
}

}  // namespace kelo

#endif
