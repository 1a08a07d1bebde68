// Expansion engine: the walk over every element of C in storage order.
// C[c] = f(A[posA(c)], B[posB(c)]) for every c, where posA(c) is
// sum over d of c[d] * strideA[d] taken where A's extent is not 1.
#ifndef KELO_BROADCAST_WALK_H
#define KELO_BROADCAST_WALK_H

#include "engine/element_types.h"
#include "engine/expansion_plan.h"
#include "engine/inner_run.h"
#include "engine/odometer.h"
#include "engine/walk_cursors.h"

namespace kelo {

// One instance per step pattern of the run: C is written run after run,
// rowCount runs per pass over the row dimension, then the odometer moves
// the cursors across the dimensions above it. Every pass starts with the
// cursors at the first element of its block, so the counters of the run
// and row dimensions stay 0 and the plan's counters hold for the rest.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          typename ElementC, typename ElementFunction>
inline void walkRuns(ExpansionPlan& plan, const InnerRun& run,
                     OperandCursor a, OperandCursor b,
                     ResultCursor<ElementC> c, ElementFunction element) {
  while (c.pos < c.endPos) {
    OperandCursor rowA = a;
    OperandCursor rowB = b;
    for (std::ptrdiff_t row = 0; row < run.rowCount; ++row) {
      ElementC* const runEnd = c.pos + run.length;
      applyRun<complexA, complexB, complexC, moveA, moveB>(
          rowA.realPos, rowA.imagPos, rowB.realPos, rowB.imagPos, c.pos,
          c.imagPos, runEnd, element);
      c.pos = runEnd;
      if constexpr (complexC) c.imagPos += run.length;
      rowA.realPos += run.rowStrideA;
      if constexpr (complexA) rowA.imagPos += run.rowStrideA;
      rowB.realPos += run.rowStrideB;
      if constexpr (complexB) rowB.imagPos += run.rowStrideB;
    }
    stepOdometerFrom<complexA, complexB>(plan, a, b, run.rowDim + 1);
  }
}

// Applies `element` (inlined: one loop instance per element function and
// step pattern) to the current values of A and B at every element of C.
// The imaginary value of a real operand is not read; 0 stands in and the
// element function ignores it. An empty C reads and writes nothing. Ends
// when C's position reaches its end, not by the odometer; the counters
// end at 0 as they started.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
inline void broadcastWalk(ExpansionPlan& plan, OperandCursor a,
                          OperandCursor b, ResultCursor<ElementC> c,
                          ElementFunction element) {
  c.endPos = c.pos + plan.elementCount;
  if (!(c.pos < c.endPos)) return;
  const InnerRun run = findInnerRun(plan);
  // A run in which neither operand moves has one element: any pattern
  // serves it, so it takes the first.
  if (run.moveA && !run.moveB) {
    walkRuns<complexA, complexB, complexC, true, false>(plan, run, a, b, c,
                                                        element);
  } else if (!run.moveA && run.moveB) {
    walkRuns<complexA, complexB, complexC, false, true>(plan, run, a, b, c,
                                                        element);
  } else {
    walkRuns<complexA, complexB, complexC, true, true>(plan, run, a, b, c,
                                                       element);
  }
}

}  // namespace kelo

#endif
