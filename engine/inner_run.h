// Expansion engine: the inner run of the walk, the leading dimensions over
// which each operand is either contiguous or held still, as one plain loop.
#ifndef KELO_INNER_RUN_H
#define KELO_INNER_RUN_H

#include <cstddef>

#include "engine/element_types.h"
#include "engine/expansion_plan.h"

// C's planes never overlap A's or B's (C is created for the call): the
// loops that write C say so, so GCC vectorises them without an overlap
// test per pass. (Clang's equivalent demands vectorisation and warns
// where a loop does not pay; its own overlap tests serve.)
#if defined(__GNUC__) && !defined(__clang__)
#define KELO_NO_OVERLAP _Pragma("GCC ivdep")
#else
#define KELO_NO_OVERLAP
#endif

// The walk's loops are inlined into each walk instance whatever the
// compiler's size estimate, so that each instance, including one built
// for another instruction set, holds its own loops.
#if defined(__GNUC__)
#define KELO_WALK_INLINE inline __attribute__((always_inline))
#else
#define KELO_WALK_INLINE inline
#endif

namespace kelo {

// Dimensions 0 .. rowDim-1 form the run: along all of them A either moves
// (its extent equals C's) or stays (extent 1), and likewise B, so within a
// run A's position steps by moveA (1 or 0) elements and B's by moveB. The
// dimension rowDim repeats the run rowCount times and the one above it
// repeats those rows sheetCount times, each with fixed operand steps, so a
// short run still makes a long block between two odometer steps. The
// odometer handles the dimensions from outerDim up.
struct InnerRun {
  std::ptrdiff_t length;       // elements of C per run
  bool moveA;
  bool moveB;
  mwSize rowDim;               // dimCount when the run covers all of C
  std::ptrdiff_t rowCount;     // extentC[rowDim], or 1 above the last
  std::ptrdiff_t rowStrideA;   // A's step between runs: strideA or 0
  std::ptrdiff_t rowStrideB;
  std::ptrdiff_t sheetCount;   // extentC[rowDim + 1], or 1 above the last
  std::ptrdiff_t sheetStrideA; // A's step between sheets of rows
  std::ptrdiff_t sheetStrideB;
  mwSize outerDim;             // first dimension the odometer moves
};

// The steps of both operands along one dimension above the run; a
// dimension beyond the last repeats once and moves nothing.
inline void repeatAlong(const ExpansionPlan& plan, mwSize d,
                        std::ptrdiff_t* count, std::ptrdiff_t* strideA,
                        std::ptrdiff_t* strideB) {
  *count = 1;
  *strideA = 0;
  *strideB = 0;
  if (d >= plan.dimCount) return;
  *count = plan.extentC[d];
  if (plan.lastA[d] != 0) *strideA = plan.strideA[d];
  if (plan.lastB[d] != 0) *strideB = plan.strideB[d];
}

// Derived once per walk from a plan with elementCount > 0. A dimension of
// extent 1 fits any step pattern; the first dimension of extent above 1
// fixes the pattern, and the run ends where either operand changes mode.
inline InnerRun findInnerRun(const ExpansionPlan& plan) {
  InnerRun run{1, true, true, plan.dimCount, 1, 0, 0, 1, 0, 0, plan.dimCount};
  bool patternFixed = false;
  mwSize d = 0;
  for (; d < plan.dimCount; ++d) {
    if (plan.lastC[d] == 0) continue;
    const bool movesA = plan.lastA[d] != 0;
    const bool movesB = plan.lastB[d] != 0;
    if (!patternFixed) {
      run.moveA = movesA;
      run.moveB = movesB;
      patternFixed = true;
    } else if (movesA != run.moveA || movesB != run.moveB) {
      break;
    }
    run.length *= plan.extentC[d];
  }
  run.rowDim = d;
  repeatAlong(plan, d, &run.rowCount, &run.rowStrideA, &run.rowStrideB);
  if (d < plan.dimCount) ++d;
  repeatAlong(plan, d, &run.sheetCount, &run.sheetStrideA, &run.sheetStrideB);
  if (d < plan.dimCount) ++d;
  run.outerDim = d;
  return run;
}

KELO_WALK_INLINE void storeValue(double* re, double* im, ComplexParts value,
                       bool complexC) {
  *re = value.re;
  if (complexC) *im = value.im;
}

KELO_WALK_INLINE void storeValue(mxLogical* pos, double*, bool value, bool) {
  *pos = static_cast<mxLogical>(value);
}

// C[k] = f(A[moveA * k], B[moveB * k]) for k in [0, runEnd - reC): a
// held operand is read once before the loop, a moving one advances by one
// element per element of C. C's planes never overlap A's or B's (C is
// created for the call), which lets the compiler vectorise the loop.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyRun(const double* reA, const double* imA, const double* reB,
                     const double* imB, ElementC* __restrict reC,
                     double* __restrict imC, const ElementC* runEnd,
                     ElementFunction element) {
  const double heldReA = moveA ? 0.0 : *reA;
  const double heldImA = moveA || !complexA ? 0.0 : *imA;
  const double heldReB = moveB ? 0.0 : *reB;
  const double heldImB = moveB || !complexB ? 0.0 : *imB;
  KELO_NO_OVERLAP
  while (reC != runEnd) {
    const double valueReA = moveA ? *reA : heldReA;
    const double valueImA = !complexA ? 0.0 : moveA ? *imA : heldImA;
    const double valueReB = moveB ? *reB : heldReB;
    const double valueImB = !complexB ? 0.0 : moveB ? *imB : heldImB;
    storeValue(reC, imC, element(valueReA, valueImA, valueReB, valueImB),
               complexC);
    ++reC;
    if constexpr (complexC) ++imC;
    if constexpr (moveA) {
      ++reA;
      if constexpr (complexA) ++imA;
    }
    if constexpr (moveB) {
      ++reB;
      if constexpr (complexB) ++imB;
    }
  }
}

}  // namespace kelo

#endif
