// Expansion engine: the walk over every element of C in storage order.
// C[c] = f(A[posA(c)], B[posB(c)]) for every c, where posA(c) is
// sum over d of c[d] * strideA[d] taken where A's extent is not 1.
#ifndef KELO_BROADCAST_WALK_H
#define KELO_BROADCAST_WALK_H

#include <cstddef>
#include <type_traits>

#include "engine/block_loops.h"
#include "engine/compiler_hints.h"
#include "engine/element_types.h"
#include "engine/expansion_plan.h"
#include "engine/packed_backend.h"
#include "engine/walk_cursors.h"
#include "engine/walk_layout.h"
#include "engine/walk_strategy.h"
#include "engine/walk_tuning.h"

namespace kelo {

// The one switch on the strategy, generated from the table. One instance
// per step pattern and, for the short runs that cost most per element,
// per run length (fixedLength; 0: run.length). Each block starts with the
// cursors at its first element, so the counters of the dimensions below
// the odometer's first stay 0 and the plan's counters hold for the rest.
// chooseWalkStrategy asked the same loopTakes of the instance that
// decideWalk picks, so each case compiles its loop where it can be
// chosen. A case that does not writes with the sheets, correct for any
// layout, and records them as the loop that ran, which the strategy test
// catches.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, bool secondCopy, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void walkBlocksBody(ExpansionPlan& plan, WalkStrategy strategy,
                                     const WalkLayout& layout, OperandCursor a,
                                     OperandCursor b, ResultCursor<ElementC> c,
                                     ElementFunction element) {
  constexpr WalkInstance instance{
      walkTraitsOf<complexA, complexB, ElementC, ElementFunction>(), moveA, moveB,
      fixedLength, secondCopy};
  // The sheets' loop is inlined once, at the end, where Sheets and any
  // fallback meet: a second copy of it in every instance cost compile time.
  using Fallback = SheetsLoop<RowLoop::Elements, Held::None>;
  switch (strategy) {
#define KELO_WALK_STRATEGY(name, block, loop, rows, held, packs, fixed, copy)          \
  case WalkStrategy::name:                                                              \
    if constexpr (loopTakes(WalkStrategy::name, instance) &&                            \
                  !std::is_same_v<loop<RowLoop::rows, Held::held>, Fallback>) {         \
      recordStrategyRan(strategy);                                                      \
      loop<RowLoop::rows, Held::held>::template run<complexA, complexB, complexC, moveA, \
                                                    moveB, fixedLength, secondCopy>(     \
          plan, layout, a, b, c, element);                                              \
      return;                                                                           \
    }                                                                                   \
    break;
#include "engine/walk_strategies.def"
#undef KELO_WALK_STRATEGY
  }
  recordStrategyRan(WalkStrategy::Sheets);
  Fallback::run<complexA, complexB, complexC, moveA, moveB, fixedLength, secondCopy>(
      plan, layout, a, b, c, element);
}

// Each block walk is compiled as a function of its own: inlining every
// instance into one walk made each deliverable several times slower to
// compile for no gain, since this call happens once per walk. One such
// function per copy (instruction_sets.h): the baseline's, and one per
// row of KELO_WALK_TARGETS compiled for its target, which holds the
// strategies that inSecondCopy names (the others run in the baseline).
#define KELO_BLOCKS_PARAMETERS                                              \
  template <bool complexA, bool complexB, bool complexC, bool moveA,        \
            bool moveB, std::ptrdiff_t fixedLength, typename ElementC,      \
            typename ElementFunction>
#define KELO_BLOCKS_ARGUMENTS                                                   \
  ExpansionPlan &plan, WalkStrategy strategy, const WalkLayout &layout,          \
      OperandCursor a, OperandCursor b, ResultCursor<ElementC> c,                \
      ElementFunction element
KELO_BLOCKS_PARAMETERS
KELO_NOINLINE void walkBlocksBaseline(KELO_BLOCKS_ARGUMENTS) {
  recordCopyRan(WalkCopy::Baseline);
  walkBlocksBody<complexA, complexB, complexC, moveA, moveB, fixedLength, false>(
      plan, strategy, layout, a, b, c, element);
}
#define KELO_TARGET_BLOCKS(copy, target, name, serves)                             \
  KELO_BLOCKS_PARAMETERS                                                           \
  KELO_TARGET_FUNCTION(target) void walkBlocks##copy(KELO_BLOCKS_ARGUMENTS) {      \
    recordCopyRan(WalkCopy::copy);                                                 \
    walkBlocksBody<complexA, complexB, complexC, moveA, moveB, fixedLength, true>( \
        plan, strategy, layout, a, b, c, element);                                 \
  }
KELO_WALK_TARGETS(KELO_TARGET_BLOCKS)
#undef KELO_TARGET_BLOCKS
#undef KELO_BLOCKS_ARGUMENTS
#undef KELO_BLOCKS_PARAMETERS

template <WalkCopy copy, bool complexA, bool complexB, bool complexC, bool moveA,
          bool moveB, std::ptrdiff_t fixedLength, typename ElementC,
          typename ElementFunction>
inline void walkBlocks(ExpansionPlan& plan, WalkStrategy strategy,
                       const WalkLayout& layout, OperandCursor a, OperandCursor b,
                       ResultCursor<ElementC> c, ElementFunction element) {
#define KELO_TARGET_CALL(row, target, name, serves)                             \
  if constexpr (copy == WalkCopy::row) {                                        \
    walkBlocks##row<complexA, complexB, complexC, moveA, moveB, fixedLength>( \
        plan, strategy, layout, a, b, c, element);                              \
    return;                                                                     \
  }
  KELO_WALK_TARGETS(KELO_TARGET_CALL)
#undef KELO_TARGET_CALL
  walkBlocksBaseline<complexA, complexB, complexC, moveA, moveB, fixedLength>(
      plan, strategy, layout, a, b, c, element);
}

// Takes the instance of the decision's fixed run length (2 to
// kFixedLengthMax; 0: the run's length at run time).
template <WalkCopy copy, bool complexA, bool complexB, bool complexC, bool moveA,
          bool moveB, std::ptrdiff_t length = 2, typename ElementC,
          typename ElementFunction>
inline void walkByRunLength(ExpansionPlan& plan, const WalkDecision& decision,
                            OperandCursor a, OperandCursor b, ResultCursor<ElementC> c,
                            ElementFunction element) {
  if constexpr (length <= kFixedLengthMax) {
    if (decision.fixedLength == length) {
      walkBlocks<copy, complexA, complexB, complexC, moveA, moveB, length>(
          plan, decision.strategy, decision.layout, a, b, c, element);
      return;
    }
    walkByRunLength<copy, complexA, complexB, complexC, moveA, moveB, length + 1>(
        plan, decision, a, b, c, element);
  } else {
    walkBlocks<copy, complexA, complexB, complexC, moveA, moveB, 0>(
        plan, decision.strategy, decision.layout, a, b, c, element);
  }
}

// Chooses the instance by the run's step pattern. A run in which neither
// operand moves has one element: any pattern serves it, so it takes the
// last.
template <WalkCopy copy, bool complexA, bool complexB, bool complexC,
          typename ElementC, typename ElementFunction>
inline void walkByStepPattern(ExpansionPlan& plan, const WalkDecision& decision,
                              OperandCursor a, OperandCursor b, ResultCursor<ElementC> c,
                              ElementFunction element) {
  const Run& run = decision.layout.run;
  if (run.moveA && !run.moveB) {
    walkByRunLength<copy, complexA, complexB, complexC, true, false>(plan, decision, a, b,
                                                                     c, element);
  } else if (!run.moveA && run.moveB) {
    walkByRunLength<copy, complexA, complexB, complexC, false, true>(plan, decision, a, b,
                                                                     c, element);
  } else {
    walkByRunLength<copy, complexA, complexB, complexC, true, true>(plan, decision, a, b,
                                                                    c, element);
  }
}

// Applies `element` (inlined: one loop instance per element function and
// step pattern) to the current values of A and B at every element of C.
// The imaginary value of a real operand is not read; 0 stands in and the
// element function ignores it. An empty C reads and writes nothing. Ends
// when C's position reaches its end, not by the odometer; the counters
// end at 0 as they started.
// Runs a decision in the copy it names where that copy serves the
// element function (only those copies are compiled for it), else in the
// baseline copy.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
inline void runWalkDecision(ExpansionPlan& plan, const WalkDecision& decision,
                            OperandCursor a, OperandCursor b, ResultCursor<ElementC> c,
                            ElementFunction element) {
  [[maybe_unused]] constexpr WalkTraits traits =
      walkTraitsOf<complexA, complexB, ElementC, ElementFunction>();
#define KELO_TARGET_TAKE(row, target, name, serves)                                  \
  if constexpr (copyServes(CopyServes::serves, traits.logicalResult, traits.packs)) { \
    if (decision.copy == WalkCopy::row) {                                           \
      walkByStepPattern<WalkCopy::row, complexA, complexB, complexC>(plan, decision, \
                                                                     a, b, c, element); \
      return;                                                                       \
    }                                                                               \
  }
  KELO_WALK_TARGETS(KELO_TARGET_TAKE)
#undef KELO_TARGET_TAKE
  walkByStepPattern<WalkCopy::Baseline, complexA, complexB, complexC>(plan, decision, a, b,
                                                                      c, element);
}

template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
inline void broadcastWalk(ExpansionPlan& plan, OperandCursor a,
                          OperandCursor b, ResultCursor<ElementC> c,
                          ElementFunction element) {
  c.endPos = c.pos + plan.elementCount;
  if (!(c.pos < c.endPos)) return;
  constexpr WalkTraits traits = walkTraitsOf<complexA, complexB, ElementC, ElementFunction>();
  runWalkDecision<complexA, complexB, complexC>(plan, decideWalk(plan, traits), a, b, c,
                                                element);
}

}  // namespace kelo

#endif
