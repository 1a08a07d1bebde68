// Expansion engine: the walk over every element of C in storage order.
// C[c] = f(A[posA(c)], B[posB(c)]) for every c, where posA(c) is
// sum over d of c[d] * strideA[d] taken where A's extent is not 1.
#ifndef KELO_BROADCAST_WALK_H
#define KELO_BROADCAST_WALK_H

#include <cstddef>
#include <type_traits>

#include "engine/compiler_hints.h"
#include "engine/element_types.h"
#include "engine/expansion_plan.h"
#include "engine/odometer.h"
#include "engine/run_layout.h"
#include "engine/run_loops.h"
#include "engine/walk_cursors.h"

namespace kelo {

// One instance per step pattern of the run and, for the short runs that
// cost most per element, per run length (fixedLength; 0: run.length): C
// is written block after block, a block being the tile's row passes or
// sheetCount row passes, then the odometer moves the cursors to the next
// block. Each block starts with the cursors at its first element, so the
// counters of the dimensions below outerDim stay 0 and the plan's
// counters hold for the rest.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void walkBlocksBody(ExpansionPlan& plan, const InnerRun& run,
                                     OperandCursor a, OperandCursor b,
                                     ResultCursor<ElementC> c,
                                     ElementFunction element) {
  const std::ptrdiff_t length = fixedLength != 0 ? fixedLength : run.length;
  const std::ptrdiff_t rowElements = length * run.rowCount;
  if (run.tilePasses != 0) {
    const std::ptrdiff_t tileElements = rowElements * run.tilePasses;
    while (c.pos < c.endPos) {
      applyTile<complexA, complexB, complexC, moveA, moveB, fixedLength>(
          a, b, c.pos, c.imagPos, length, run, element);
      c.pos += tileElements;
      if constexpr (complexC) c.imagPos += tileElements;
      stepOdometer<complexA, complexB>(plan, a, b, run.outerDim);
    }
    return;
  }
  while (c.pos < c.endPos) {
    OperandCursor sheetA = a;
    OperandCursor sheetB = b;
    for (std::ptrdiff_t sheet = 0; sheet < run.sheetCount; ++sheet) {
      applyRows<complexA, complexB, complexC, moveA, moveB, fixedLength>(
          sheetA, sheetB, c.pos, c.imagPos, length, run, element);
      c.pos += rowElements;
      if constexpr (complexC) c.imagPos += rowElements;
      advanceBoth<complexA, complexB>(sheetA, sheetB, run.sheetStrideA,
                                      run.sheetStrideB);
    }
    stepOdometer<complexA, complexB>(plan, a, b, run.outerDim);
  }
}

// Each block walk is compiled as a function of its own: inlining every
// instance into one walk made each deliverable several times slower to
// compile for no gain, since this call happens once per walk.
#define KELO_BLOCKS_PARAMETERS                                              \
  template <bool complexA, bool complexB, bool complexC, bool moveA,        \
            bool moveB, std::ptrdiff_t fixedLength, typename ElementC,      \
            typename ElementFunction>
KELO_BLOCKS_PARAMETERS
KELO_NOINLINE void walkBlocksBaseline(
    ExpansionPlan& plan, const InnerRun& run, OperandCursor a, OperandCursor b,
    ResultCursor<ElementC> c, ElementFunction element) {
  walkBlocksBody<complexA, complexB, complexC, moveA, moveB, fixedLength>(
      plan, run, a, b, c, element);
}

// A logical C that the packed comparisons do not serve (equality of
// complex operands): with the x86-64 baseline (SSE2) the compiler cannot
// narrow double comparisons to bytes in vector registers, so its loops
// stay scalar there; SSE4.2 lets them vectorise. This copy of the same
// loops is built for SSE4.2 and taken once per walk where the processor
// has it, so the deliverables still run on any x86-64 processor.
// Comparisons are exact in either instruction set.
#ifdef KELO_LOGICAL_WALK_SSE42
KELO_BLOCKS_PARAMETERS
__attribute__((noinline, target("sse4.2"))) void walkBlocksSse42(
    ExpansionPlan& plan, const InnerRun& run, OperandCursor a, OperandCursor b,
    ResultCursor<ElementC> c, ElementFunction element) {
  walkBlocksBody<complexA, complexB, complexC, moveA, moveB, fixedLength>(
      plan, run, a, b, c, element);
}
#endif
#undef KELO_BLOCKS_PARAMETERS

template <bool sse42, bool complexA, bool complexB, bool complexC, bool moveA,
          bool moveB, std::ptrdiff_t fixedLength, typename ElementC,
          typename ElementFunction>
inline void walkBlocks(ExpansionPlan& plan, const InnerRun& run,
                       OperandCursor a, OperandCursor b,
                       ResultCursor<ElementC> c, ElementFunction element) {
#ifdef KELO_LOGICAL_WALK_SSE42
  if constexpr (sse42) {
    walkBlocksSse42<complexA, complexB, complexC, moveA, moveB, fixedLength>(
        plan, run, a, b, c, element);
    return;
  }
#endif
  walkBlocksBaseline<complexA, complexB, complexC, moveA, moveB, fixedLength>(
      plan, run, a, b, c, element);
}

// Chooses the instance by run length: fixed lengths for the short runs.
template <bool sse42, bool complexA, bool complexB, bool complexC, bool moveA,
          bool moveB, typename ElementC, typename ElementFunction>
inline void walkByRunLength(ExpansionPlan& plan, const InnerRun& run,
                            OperandCursor a, OperandCursor b,
                            ResultCursor<ElementC> c, ElementFunction element) {
  if (run.length == 2) {
    walkBlocks<sse42, complexA, complexB, complexC, moveA, moveB, 2>(
        plan, run, a, b, c, element);
  } else if (run.length == 3) {
    walkBlocks<sse42, complexA, complexB, complexC, moveA, moveB, 3>(
        plan, run, a, b, c, element);
  } else if (run.length == 4) {
    walkBlocks<sse42, complexA, complexB, complexC, moveA, moveB, 4>(
        plan, run, a, b, c, element);
  } else {
    walkBlocks<sse42, complexA, complexB, complexC, moveA, moveB, 0>(
        plan, run, a, b, c, element);
  }
}

// Chooses the instance by the run's step pattern. A run in which neither
// operand moves has one element: any pattern serves it, so it takes the
// last.
template <bool sse42, bool complexA, bool complexB, bool complexC,
          typename ElementC, typename ElementFunction>
inline void walkByStepPattern(ExpansionPlan& plan, const InnerRun& run,
                              OperandCursor a, OperandCursor b,
                              ResultCursor<ElementC> c, ElementFunction element) {
  if (run.moveA && !run.moveB) {
    walkByRunLength<sse42, complexA, complexB, complexC, true, false>(
        plan, run, a, b, c, element);
  } else if (!run.moveA && run.moveB) {
    walkByRunLength<sse42, complexA, complexB, complexC, false, true>(
        plan, run, a, b, c, element);
  } else {
    walkByRunLength<sse42, complexA, complexB, complexC, true, true>(
        plan, run, a, b, c, element);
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
#ifdef KELO_PACKED_SSE2
  constexpr bool packs = PackedRelationOf<ElementFunction>::value != Relation::None;
#else
  constexpr bool packs = false;
#endif
  const InnerRun run = findInnerRun(plan, packs);
#ifdef KELO_LOGICAL_WALK_SSE42
  if constexpr (std::is_same_v<ElementC, mxLogical> && !packs) {
    if (__builtin_cpu_supports("sse4.2")) {
      // The SSE4.2 copy of the block walks (see walkBlocksSse42).
      walkByStepPattern<true, complexA, complexB, false>(plan, run, a, b, c,
                                                         element);
      return;
    }
  }
#endif
  walkByStepPattern<false, complexA, complexB, complexC>(plan, run, a, b, c,
                                                        element);
}

}  // namespace kelo

#endif
