// Expansion engine: the walk over every element of C in storage order.
// C[c] = f(A[posA(c)], B[posB(c)]) for every c, where posA(c) is
// sum over d of c[d] * strideA[d] taken where A's extent is not 1.
#ifndef KELO_BROADCAST_WALK_H
#define KELO_BROADCAST_WALK_H

#include <cstddef>
#include <type_traits>

#include "engine/element_types.h"
#include "engine/expansion_plan.h"
#include "engine/inner_run.h"
#include "engine/odometer.h"
#include "engine/walk_cursors.h"

namespace kelo {

template <bool complexA, bool complexB>
KELO_WALK_INLINE void advanceBoth(OperandCursor& a, OperandCursor& b,
                        std::ptrdiff_t strideA, std::ptrdiff_t strideB) {
  a.realPos += strideA;
  if constexpr (complexA) a.imagPos += strideA;
  b.realPos += strideB;
  if constexpr (complexB) b.imagPos += strideB;
}

// rowCount runs of `length` elements, the operands stepping by the row
// strides between runs; the compiler may vectorise across runs as well.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyRows(OperandCursor rowA, OperandCursor rowB,
                      ElementC* __restrict reC, double* __restrict imC,
                      std::ptrdiff_t length, const InnerRun& run,
                      ElementFunction element) {
  KELO_NO_OVERLAP
  for (std::ptrdiff_t row = 0; row < run.rowCount; ++row) {
    ElementC* const runEnd = reC + length;
    applyRun<complexA, complexB, complexC, moveA, moveB>(
        rowA.realPos, rowA.imagPos, rowB.realPos, rowB.imagPos, reC, imC,
        runEnd, element);
    reC = runEnd;
    if constexpr (complexC) imC += length;
    advanceBoth<complexA, complexB>(rowA, rowB, run.rowStrideA,
                                    run.rowStrideB);
  }
}

// One instance per step pattern of the run and, for the short runs that
// cost most per element, per run length (fixedLength; 0: run.length): C is
// written run after run, rowCount runs per row pass, sheetCount row passes
// per block, then the odometer moves the cursors to the next block. Each
// block starts with the cursors at its first element, so the counters of
// the dimensions below outerDim stay 0 and the plan's counters hold for
// the rest.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void walkRuns(ExpansionPlan& plan, const InnerRun& run,
                     OperandCursor a, OperandCursor b,
                     ResultCursor<ElementC> c, ElementFunction element) {
  const std::ptrdiff_t length = fixedLength != 0 ? fixedLength : run.length;
  const std::ptrdiff_t rowElements = length * run.rowCount;
  while (c.pos < c.endPos) {
    OperandCursor sheetA = a;
    OperandCursor sheetB = b;
    for (std::ptrdiff_t sheet = 0; sheet < run.sheetCount; ++sheet) {
      applyRows<complexA, complexB, complexC, moveA, moveB>(
          sheetA, sheetB, c.pos, c.imagPos, length, run, element);
      c.pos += rowElements;
      if constexpr (complexC) c.imagPos += rowElements;
      advanceBoth<complexA, complexB>(sheetA, sheetB, run.sheetStrideA,
                                      run.sheetStrideB);
    }
    stepOdometer<complexA, complexB>(plan, a, b, run.outerDim);
  }
}

template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void walkPattern(ExpansionPlan& plan, const InnerRun& run,
                        OperandCursor a, OperandCursor b,
                        ResultCursor<ElementC> c, ElementFunction element) {
  if (run.length == 2) {
    walkRuns<complexA, complexB, complexC, moveA, moveB, 2>(plan, run, a, b,
                                                            c, element);
  } else if (run.length == 3) {
    walkRuns<complexA, complexB, complexC, moveA, moveB, 3>(plan, run, a, b,
                                                            c, element);
  } else if (run.length == 4) {
    walkRuns<complexA, complexB, complexC, moveA, moveB, 4>(plan, run, a, b,
                                                            c, element);
  } else {
    walkRuns<complexA, complexB, complexC, moveA, moveB, 0>(plan, run, a, b,
                                                            c, element);
  }
}

// The three step patterns of a run. A run in which neither operand moves
// has one element: any pattern serves it, so it takes the last.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void walkByPattern(ExpansionPlan& plan, const InnerRun& run,
                          OperandCursor a, OperandCursor b,
                          ResultCursor<ElementC> c, ElementFunction element) {
  if (run.moveA && !run.moveB) {
    walkPattern<complexA, complexB, complexC, true, false>(plan, run, a, b,
                                                           c, element);
  } else if (!run.moveA && run.moveB) {
    walkPattern<complexA, complexB, complexC, false, true>(plan, run, a, b,
                                                           c, element);
  } else {
    walkPattern<complexA, complexB, complexC, true, true>(plan, run, a, b,
                                                          c, element);
  }
}

// A logical C: with the x86-64 baseline (SSE2) the compiler cannot narrow
// double comparisons to bytes in vector registers, so those loops stay
// scalar; SSE4.2 lets them vectorise. This copy of the same loops is built
// for SSE4.2 and taken once per walk where the processor has it, so the
// deliverables still run on any x86-64 processor. Comparisons are exact in
// either instruction set.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KELO_LOGICAL_WALK_SSE42 1
template <bool complexA, bool complexB, typename ElementFunction>
__attribute__((target("sse4.2"))) void walkLogicalSse42(
    ExpansionPlan& plan, const InnerRun& run, OperandCursor a,
    OperandCursor b, ResultCursor<mxLogical> c, ElementFunction element) {
  walkByPattern<complexA, complexB, false>(plan, run, a, b, c, element);
}
#endif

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
#ifdef KELO_LOGICAL_WALK_SSE42
  if constexpr (std::is_same_v<ElementC, mxLogical>) {
    if (__builtin_cpu_supports("sse4.2")) {
      walkLogicalSse42<complexA, complexB>(plan, run, a, b, c, element);
      return;
    }
  }
#endif
  walkByPattern<complexA, complexB, complexC>(plan, run, a, b, c, element);
}

}  // namespace kelo

#endif
