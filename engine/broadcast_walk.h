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
#include "engine/packed_backend.h"
#include "engine/repeated_run_loops.h"
#include "engine/run_loops.h"
#include "engine/tile_loops.h"
#include "engine/walk_cursors.h"
#include "engine/walk_layout.h"
#include "engine/walk_strategy.h"
#include "engine/walk_tuning.h"

namespace kelo {

// The plain walk: one element of C, then the odometer from dimension 0.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void walkPlain(ExpansionPlan& plan, OperandCursor a, OperandCursor b,
                                ResultCursor<ElementC> c, ElementFunction element) {
  while (c.pos < c.endPos) {
    applyElement<complexA, complexB, complexC>(a, b, c.pos, c.imagPos, element);
    ++c.pos;
    if constexpr (complexC) ++c.imagPos;
    stepOdometer<complexA, complexB>(plan, a, b);
  }
}

// Blocks of sheet.count row passes, the odometer after each block.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, RowLoop rows, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void walkSheets(ExpansionPlan& plan, const WalkLayout& layout,
                                 std::ptrdiff_t length, OperandCursor a, OperandCursor b,
                                 ResultCursor<ElementC> c, ElementFunction element) {
  const std::ptrdiff_t rowElements = length * layout.row.count;
  while (c.pos < c.endPos) {
    OperandCursor sheetA = a;
    OperandCursor sheetB = b;
    for (std::ptrdiff_t sheet = 0; sheet < layout.sheet.count; ++sheet) {
      applyRows<complexA, complexB, complexC, moveA, moveB, fixedLength, rows>(
          sheetA, sheetB, c.pos, c.imagPos, length, layout.row, element);
      c.pos += rowElements;
      if constexpr (complexC) c.imagPos += rowElements;
      advanceBoth<complexA, complexB>(sheetA, sheetB, layout.sheet.strideA,
                                      layout.sheet.strideB);
    }
    stepOdometer<complexA, complexB>(plan, a, b, layout.sheet.endDim);
  }
}

// Sheets of rows in which one operand repeats its run (holdsB: B's) while
// the other moves: each row pass by applyPass(moving, held, reC, imC), the
// odometer after each block.
template <bool complexA, bool complexB, bool complexC, bool holdsB, typename ElementC,
          typename ApplyPass>
KELO_WALK_INLINE void walkSheetsOfHeldRows(ExpansionPlan& plan, const WalkLayout& layout,
                                           OperandCursor a, OperandCursor b,
                                           ResultCursor<ElementC> c, ApplyPass applyPass) {
  const std::ptrdiff_t passElements = rowPassElements(layout);
  while (c.pos < c.endPos) {
    OperandCursor sheetA = a;
    OperandCursor sheetB = b;
    for (std::ptrdiff_t sheet = 0; sheet < layout.sheet.count; ++sheet) {
      applyPass(holdsB ? sheetA : sheetB, holdsB ? sheetB : sheetA, c.pos, c.imagPos);
      c.pos += passElements;
      if constexpr (complexC) c.imagPos += passElements;
      advanceBoth<complexA, complexB>(sheetA, sheetB, layout.sheet.strideA,
                                      layout.sheet.strideB);
    }
    stepOdometer<complexA, complexB>(plan, a, b, layout.sheet.endDim);
  }
}

// Sheets of row passes in which one operand (holdsB: B) repeats its run
// while the other runs on unbroken (see applyPassAgainstRepeatedRun).
template <bool complexA, bool complexB, bool complexC, bool holdsB, RowLoop rows,
          typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void walkSheetsOfRepeatedRun(ExpansionPlan& plan, const WalkLayout& layout,
                                              OperandCursor a, OperandCursor b,
                                              ResultCursor<ElementC> c,
                                              ElementFunction element) {
  const std::ptrdiff_t passElements = rowPassElements(layout);
  walkSheetsOfHeldRows<complexA, complexB, complexC, holdsB>(
      plan, layout, a, b, c,
      [&](OperandCursor moving, OperandCursor repeated, ElementC* reC, double* imC) {
        applyPassAgainstRepeatedRun<complexA, complexB, complexC, holdsB, rows>(
            moving, repeated, layout.run.length, reC, imC, passElements, element);
      });
}

// PackedHeldRowsA and B: real planes only, so one function per relation,
// held operand and run length serves every complexity case (the cursors'
// imaginary positions are not read, and not moved here).
template <Relation relation, bool holdsB, std::ptrdiff_t length>
KELO_NOINLINE void walkPackedHeldRows(ExpansionPlan& plan, const WalkLayout& layout,
                                      const double* reA, const double* reB,
                                      mxLogical* pos, mxLogical* endPos) {
  const std::ptrdiff_t elements = rowPassElements(layout);
  walkSheetsOfHeldRows<false, false, false, holdsB>(
      plan, layout, OperandCursor{reA, nullptr}, OperandCursor{reB, nullptr},
      ResultCursor<mxLogical>{pos, nullptr, endPos},
      [&](OperandCursor moving, OperandCursor held, mxLogical* c, double*) {
        applyPackedHeldRows<relation, holdsB, length>(moving.realPos, held.realPos, c,
                                                      elements);
      });
}

// SheetsOfTabledColumns: real planes only, like walkPackedHeldRows. The
// lanes' positions are worked out once; their values are loaded for the
// first pass and again only where the inner run moves.
template <Relation relation, bool innerIsA>
KELO_NOINLINE void walkTabledColumns(ExpansionPlan& plan, const WalkLayout& layout,
                                     const double* reA, const double* reB,
                                     mxLogical* pos, mxLogical* endPos) {
  const std::ptrdiff_t length = layout.run.length;
  const std::ptrdiff_t rows = layout.row.count;
  ColumnLanes lanes;
  const double* lanesOf = innerIsA ? reA : reB;  // the first pass's inner run
  fillLanePositions(length, lanes);
  fillColumnLanes(lanesOf, lanes);
  walkSheetsOfHeldRows<false, false, false, !innerIsA>(
      plan, layout, OperandCursor{reA, nullptr}, OperandCursor{reB, nullptr},
      ResultCursor<mxLogical>{pos, nullptr, endPos},
      [&](OperandCursor outerCursor, OperandCursor innerCursor, mxLogical* c, double*) {
        const double* const outer = outerCursor.realPos;
        const double* const inner = innerCursor.realPos;
        if (inner != lanesOf) {
          fillColumnLanes(inner, lanes);
          lanesOf = inner;
        }
        std::ptrdiff_t r = 0;
        for (; r + kPackedWidth <= rows; r += kPackedWidth)
          compareSixteenRowsByTable<relation, innerIsA>(lanes, outer + r, c + r * length);
        for (; r < rows; ++r)
          for (std::ptrdiff_t i = 0; i < length; ++i)
            c[r * length + i] = innerIsA ? relationHolds<relation>(inner[i], outer[r])
                                         : relationHolds<relation>(outer[r], inner[i]);
      });
}

// Tiles of C, the odometer after each: applyTile(a, b, reC, imC) writes
// one tile from the cursors at its first element.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ApplyTile>
KELO_WALK_INLINE void walkTiles(ExpansionPlan& plan, const Tile& tile, OperandCursor a,
                                OperandCursor b, ResultCursor<ElementC> c,
                                ApplyTile applyTile) {
  const std::ptrdiff_t tileElements = tile.passElements * tile.passes;
  while (c.pos < c.endPos) {
    applyTile(a, b, c.pos, c.imagPos);
    c.pos += tileElements;
    if constexpr (complexC) c.imagPos += tileElements;
    stepOdometer<complexA, complexB>(plan, a, b, tile.endDim);
  }
}

// PackedTileOfRuns for eq and ne of a complex operand, the imaginary plane
// of each complex operand compared too; compiled on its own: inlined into
// every block walk of those cases it made the deliverable far slower to
// compile.
template <bool complexA, bool complexB, Relation relation, bool moveA, bool moveB,
          std::ptrdiff_t length>
KELO_NOINLINE void walkPackedTileOfRunsBothParts(ExpansionPlan& plan, const Tile& tile,
                                                 OperandCursor a, OperandCursor b,
                                                 ResultCursor<mxLogical> c) {
  walkTiles<complexA, complexB, false>(
      plan, tile, a, b, c, [&](OperandCursor ta, OperandCursor tb, mxLogical* reC, double*) {
        applyPackedTileOfRuns<relation, moveA, moveB, length, complexA, complexB>(ta, tb, reC,
                                                                                  tile);
      });
}

// The one switch on the strategy. One instance per step pattern and, for
// the short runs that cost most per element, per run length (fixedLength;
// 0: run.length). Each block starts with the cursors at its first
// element, so the counters of the dimensions below the odometer's first
// stay 0 and the plan's counters hold for the rest. A strategy that this
// instance cannot take is never chosen for it (chooseWalkStrategy tests
// the same traits and lengths); the sheets, correct for any layout, end
// the switch.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, bool secondCopy, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void walkBlocksBody(ExpansionPlan& plan, WalkStrategy strategy,
                                     const WalkLayout& layout, OperandCursor a,
                                     OperandCursor b, ResultCursor<ElementC> c,
                                     ElementFunction element) {
  const std::ptrdiff_t length = fixedLength != 0 ? fixedLength : layout.run.length;
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  constexpr bool packs = kPackedComparisons && relation != Relation::None;
  constexpr Relation bothParts = PackedBothPartsOf<ElementFunction>::value;
  constexpr bool packsBothParts =
      !secondCopy && kPackedComparisons && bothParts != Relation::None;
  // Runs of kPackedWidth or more have no fixed length; a column against a
  // row has.
  constexpr bool packsRuns = packs && fixedLength == 0;
  constexpr bool packsColumns = packs && fixedLength != 0 && moveA != moveB;
  // Held rows: both planes where complex; real ones in loops of their own
  // (one plane, row counts unrolled).
  constexpr bool holdsRows =
      fixedLength != 0 && moveA && moveB && std::is_same_v<ElementC, double>;
  constexpr bool holdsRealRows = holdsRows && !complexA && !complexB;
  // A column held against a row: both operands real or both complex
  // (WalkTraits).
  constexpr bool holdsColumns = fixedLength != 0 && moveA != moveB &&
                                complexA == complexB && std::is_same_v<ElementC, double>;
  const auto sheets = [&](auto rows) {
    walkSheets<complexA, complexB, complexC, moveA, moveB, fixedLength,
               decltype(rows)::value>(plan, layout, length, a, b, c, element);
  };
  const auto tileOfPasses = [&](auto rows) {
    walkTiles<complexA, complexB, complexC>(
        plan, layout.tile, a, b, c, [&](OperandCursor ta, OperandCursor tb,
                                        ElementC* reC, double* imC) {
          applyTileOfPasses<complexA, complexB, complexC, moveA, moveB, fixedLength,
                            decltype(rows)::value>(ta, tb, reC, imC, length, layout,
                                                   element);
        });
  };
  using Elements = std::integral_constant<RowLoop, RowLoop::Elements>;
  using PackedRuns = std::integral_constant<RowLoop, RowLoop::PackedRuns>;
  using PackedColumns = std::integral_constant<RowLoop, RowLoop::PackedColumns>;
  using HeldColumns = std::integral_constant<RowLoop, RowLoop::HeldColumns>;
  switch (strategy) {
    case WalkStrategy::Plain:
      if constexpr (fixedLength == 0) {
        recordStrategyRan(strategy);
        walkPlain<complexA, complexB, complexC>(plan, a, b, c, element);
        return;
      }
      break;
    case WalkStrategy::Sheets:
      break;
    case WalkStrategy::SheetsOfPackedRuns:
      if constexpr (packsRuns) {
        recordStrategyRan(strategy);
        sheets(PackedRuns{});
        return;
      }
      break;
    case WalkStrategy::SheetsOfPackedColumns:
      if constexpr (packsColumns) {
        recordStrategyRan(strategy);
        sheets(PackedColumns{});
        return;
      }
      break;
    case WalkStrategy::SheetsOfHeldColumns:
      if constexpr (holdsColumns) {
        recordStrategyRan(strategy);
        sheets(HeldColumns{});
        return;
      }
      break;
    case WalkStrategy::TileOfPasses:
      recordStrategyRan(strategy);
      tileOfPasses(Elements{});
      return;
    case WalkStrategy::TileOfPackedRuns:
      if constexpr (packsRuns) {
        recordStrategyRan(strategy);
        tileOfPasses(PackedRuns{});
        return;
      }
      break;
    case WalkStrategy::TileOfPackedColumns:
      if constexpr (packsColumns) {
        recordStrategyRan(strategy);
        tileOfPasses(PackedColumns{});
        return;
      }
      break;
    case WalkStrategy::TileOfHeldRowsA:
    case WalkStrategy::TileOfHeldRowsB:
      if constexpr (holdsRows) {
        recordStrategyRan(strategy);
        const bool holdsB = strategy == WalkStrategy::TileOfHeldRowsB;
        const auto tiles = [&](auto heldIsB) {
          constexpr bool heldB = decltype(heldIsB)::value;
          walkTiles<complexA, complexB, complexC>(
              plan, layout.tile, a, b, c,
              [&](OperandCursor ta, OperandCursor tb, double* reC, double* imC) {
                if constexpr (holdsRealRows) {
                  applyTileOfHeldRowsByCount<heldB, fixedLength>(ta.realPos, tb.realPos,
                                                                 reC, layout, element);
                } else {
                  applyTileOfHeldParts<complexA, complexB, complexC, heldB, fixedLength>(
                      ta, tb, reC, imC, layout, element);
                }
              });
        };
        if (holdsB) {
          tiles(std::true_type{});
        } else {
          tiles(std::false_type{});
        }
        return;
      }
      break;
    case WalkStrategy::SheetsOfHeldRowsA:
    case WalkStrategy::SheetsOfHeldRowsB:
      if constexpr (holdsRows) {
        recordStrategyRan(strategy);
        const std::ptrdiff_t rowCount = layout.row.count;
        const bool holdsB = strategy == WalkStrategy::SheetsOfHeldRowsB;
        const std::ptrdiff_t stride = holdsB ? layout.row.strideA : layout.row.strideB;
        const auto sheets = [&](auto heldIsB) {
          constexpr bool heldB = decltype(heldIsB)::value;
          walkSheetsOfHeldRows<complexA, complexB, complexC, heldB>(
              plan, layout, a, b, c,
              [&](OperandCursor moving, OperandCursor held, double* reC, double* imC) {
                if constexpr (holdsRealRows) {
                  applyRowsOfHeldRun<heldB, fixedLength, 0>(moving.realPos, held.realPos,
                                                            reC, stride, rowCount, element);
                } else {
                  applyRowsOfHeldParts<complexA, complexB, complexC, heldB, fixedLength>(
                      moving, held, reC, imC, stride, rowCount, element);
                }
              });
        };
        if (holdsB) {
          sheets(std::true_type{});
        } else {
          sheets(std::false_type{});
        }
        return;
      }
      break;
    case WalkStrategy::PackedHeldRowsA:
    case WalkStrategy::PackedHeldRowsB:
      if constexpr (packs && packsWholeRuns(fixedLength) && moveA && moveB) {
        recordStrategyRan(strategy);
        if (strategy == WalkStrategy::PackedHeldRowsB) {
          walkPackedHeldRows<relation, true, fixedLength>(plan, layout, a.realPos,
                                                          b.realPos, c.pos, c.endPos);
        } else {
          walkPackedHeldRows<relation, false, fixedLength>(plan, layout, a.realPos,
                                                           b.realPos, c.pos, c.endPos);
        }
        return;
      }
      break;
    case WalkStrategy::SheetsOfRepeatedRunA:
    case WalkStrategy::SheetsOfRepeatedRunB:
      if constexpr (!secondCopy && fixedLength == 0 && moveA && moveB) {
        recordStrategyRan(strategy);
        constexpr RowLoop rows =
            packs || packsBothParts ? RowLoop::PackedRuns : RowLoop::Elements;
        if (strategy == WalkStrategy::SheetsOfRepeatedRunB) {
          walkSheetsOfRepeatedRun<complexA, complexB, complexC, true, rows>(plan, layout, a,
                                                                            b, c, element);
        } else {
          walkSheetsOfRepeatedRun<complexA, complexB, complexC, false, rows>(plan, layout, a,
                                                                             b, c, element);
        }
        return;
      }
      break;
    case WalkStrategy::SheetsOfTabledColumns:
      if constexpr (packs && fixedLength == 0 && moveA != moveB) {
        recordStrategyRan(strategy);
        walkTabledColumns<relation, moveA>(plan, layout, a.realPos, b.realPos, c.pos,
                                           c.endPos);
        return;
      }
      break;
    case WalkStrategy::PackedTileOfRuns:
      if constexpr (packs && packsWholeRuns(fixedLength)) {
        recordStrategyRan(strategy);
        walkTiles<complexA, complexB, complexC>(
            plan, layout.tile, a, b, c,
            [&](OperandCursor ta, OperandCursor tb, mxLogical* reC, double*) {
              applyPackedTileOfRuns<relation, moveA, moveB, fixedLength, false, false>(
                  ta, tb, reC, layout.tile);
            });
        return;
      } else if constexpr (packsBothParts && packsWholeRuns(fixedLength) && moveA && moveB) {
        recordStrategyRan(strategy);
        walkPackedTileOfRunsBothParts<complexA, complexB, bothParts, moveA, moveB,
                                      fixedLength>(plan, layout.tile, a, b, c);
        return;
      }
      break;
  }
  recordStrategyRan(WalkStrategy::Sheets);
  sheets(Elements{});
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

// What an element function lets the walk do (see WalkTraits).
template <bool complexA, bool complexB, typename ElementC, typename ElementFunction>
constexpr WalkTraits walkTraitsOf() {
  return walkTraits(PackedRelationOf<ElementFunction>::value,
                    PackedBothPartsOf<ElementFunction>::value,
                    std::is_same_v<ElementC, double>, complexA == complexB);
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
  constexpr WalkTraits traits = walkTraitsOf<complexA, complexB, ElementC, ElementFunction>();
  const WalkDecision decision = decideWalk(plan, traits);
  // The copies that serve this element function are compiled for it; the
  // decision takes one of them or the baseline.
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

}  // namespace kelo

#endif
