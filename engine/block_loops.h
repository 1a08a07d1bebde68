// Expansion engine: the block loops of the walk, one type per loop. Each
// says which instances compile it (takes: the element function's traits,
// the run's step pattern, its fixed length, the copy), which layouts it
// serves (fits), and writes the blocks of C (run). chooseWalkStrategy
// asks takes and fits; the dispatch compiles run where takes holds: one
// condition, read by both.
#ifndef KELO_BLOCK_LOOPS_H
#define KELO_BLOCK_LOOPS_H

#include <cstddef>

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
#include "engine/walk_traits.h"
#include "engine/walk_tuning.h"

namespace kelo {

// The parameters of every loop's run: one instance per case, step
// pattern, fixed run length (0: run.length), copy and element function.
#define KELO_BLOCK_LOOP_RUN                                                        \
  template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,   \
            std::ptrdiff_t fixedLength, bool secondCopy, typename ElementC,        \
            typename ElementFunction>                                              \
  static KELO_WALK_INLINE void run(ExpansionPlan& plan, const WalkLayout& layout, \
                                   OperandCursor a, OperandCursor b,               \
                                   ResultCursor<ElementC> c, ElementFunction element)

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

// The row strides of the operand that repeats its run (held) and of the
// other one.
inline std::ptrdiff_t heldRowStride(const WalkLayout& layout, Held held) {
  return held == Held::B ? layout.row.strideB : layout.row.strideA;
}
inline std::ptrdiff_t movingRowStride(const WalkLayout& layout, Held held) {
  return held == Held::B ? layout.row.strideA : layout.row.strideB;
}

// A run of one operand against one value per row of the other: the run's
// operand repeats it in every row, the other steps by one element, over
// at least kColumnMinRows rows.
inline bool isColumnAgainstRow(const WalkLayout& layout) {
  const Run& run = layout.run;
  if (run.moveA == run.moveB) return false;
  const std::ptrdiff_t innerStride = run.moveA ? layout.row.strideA : layout.row.strideB;
  const std::ptrdiff_t outerStride = run.moveA ? layout.row.strideB : layout.row.strideA;
  return innerStride == 0 && outerStride == 1 && layout.row.count >= kColumnMinRows;
}

// Row passes short enough to list in a tile: the odometer step after each
// would cost as much as the pass.
inline bool takesTileOfPasses(const ExpansionPlan& plan, const WalkLayout& layout) {
  return rowPassElements(layout) <= kShortPass &&
         tileReach(plan, layout.row.endDim).passes >= kTileMinPasses;
}

// The row loops that the sheets and the tiles of passes are given: which
// instances compile each, and which layouts it serves. Packed runs are at
// least kPackedWidth long, so never of a fixed length; a column against a
// row packed or held is.
constexpr bool rowLoopTakes(RowLoop rows, WalkInstance instance) {
  const bool column = instance.fixedLength != 0 && instance.moveA != instance.moveB;
  switch (rows) {
    case RowLoop::Elements: return true;
    case RowLoop::PackedRuns: return instance.traits.packs && instance.fixedLength == 0;
    case RowLoop::PackedColumns: return instance.traits.packs && column;
    case RowLoop::HeldColumns: return instance.traits.holdsColumns && column;
  }
  return false;
}
inline bool rowLoopFits(RowLoop rows, const WalkLayout& layout) {
  switch (rows) {
    case RowLoop::Elements: return true;
    case RowLoop::PackedRuns: return layout.run.length >= kPackedWidth;
    case RowLoop::PackedColumns:
    case RowLoop::HeldColumns: return isColumnAgainstRow(layout);
  }
  return false;
}

// Element after element, the odometer after each: the reference, taken
// only where the build forces it.
template <RowLoop, Held>
struct PlainLoop {
  static constexpr bool takes(WalkInstance instance) { return instance.fixedLength == 0; }
  static bool fits(const ExpansionPlan&, const WalkLayout&, WalkTraits) {
    return kForcePlainWalk;
  }
  KELO_BLOCK_LOOP_RUN {
    static_cast<void>(layout);
    walkPlain<complexA, complexB, complexC>(plan, a, b, c, element);
  }
};

// Rows of runs, sheet after sheet, by the row loop `rows`; the odometer
// per block. Serves any layout with Elements.
template <RowLoop rows, Held>
struct SheetsLoop {
  static constexpr bool takes(WalkInstance instance) {
    return rowLoopTakes(rows, instance);
  }
  static bool fits(const ExpansionPlan&, const WalkLayout& layout, WalkTraits) {
    return rowLoopFits(rows, layout);
  }
  KELO_BLOCK_LOOP_RUN {
    const std::ptrdiff_t length = fixedLength != 0 ? fixedLength : layout.run.length;
    walkSheets<complexA, complexB, complexC, moveA, moveB, fixedLength, rows>(
        plan, layout, length, a, b, c, element);
  }
};

// Whether the sheets' packed row loops serve the layout: they beat a tile
// of passes, packed or not (a tile of packed columns took up to 2.4 times
// the sheets' time, one of packed runs up to 1.75 times).
inline bool packedSheetsServe(const WalkLayout& layout, WalkTraits traits) {
  const WalkInstance instance = walkInstanceFor(layout, traits, true, false);
  return (rowLoopTakes(RowLoop::PackedRuns, instance) &&
          rowLoopFits(RowLoop::PackedRuns, layout)) ||
         (rowLoopTakes(RowLoop::PackedColumns, instance) &&
          rowLoopFits(RowLoop::PackedColumns, layout));
}

// Short row passes listed in a tile at their offsets, each by `rows`,
// where no packed row loop serves the sheets.
template <RowLoop rows, Held>
struct TileOfPassesLoop {
  static constexpr bool takes(WalkInstance instance) {
    return rowLoopTakes(rows, instance);
  }
  static bool fits(const ExpansionPlan& plan, const WalkLayout& layout, WalkTraits traits) {
    return takesTileOfPasses(plan, layout) && rowLoopFits(rows, layout) &&
           !packedSheetsServe(layout, traits);
  }
  KELO_BLOCK_LOOP_RUN {
    const std::ptrdiff_t length = fixedLength != 0 ? fixedLength : layout.run.length;
    walkTiles<complexA, complexB, complexC>(
        plan, layout.tile, a, b, c,
        [&](OperandCursor ta, OperandCursor tb, ElementC* reC, double* imC) {
          applyTileOfPasses<complexA, complexB, complexC, moveA, moveB, fixedLength, rows>(
              ta, tb, reC, imC, length, layout, element);
        });
  }
};

// Rows of a fixed-length run in which both operands move, `held`
// repeating its run in every row (row step 0): the run sits in registers
// (both planes where complex) where C is double.
constexpr bool holdsRowsTakes(WalkInstance instance) {
  return instance.traits.holdsRuns && instance.fixedLength != 0 && instance.moveA &&
         instance.moveB;
}
inline bool holdsRowsFits(const WalkLayout& layout, Held held) {
  return layout.row.count > 1 && heldRowStride(layout, held) == 0;
}

// Held rows in a tile of short passes; real operands in a loop of their
// own (one plane, row counts unrolled).
template <RowLoop, Held held>
struct TileOfHeldRowsLoop {
  static constexpr bool takes(WalkInstance instance) { return holdsRowsTakes(instance); }
  static bool fits(const ExpansionPlan& plan, const WalkLayout& layout, WalkTraits) {
    return takesTileOfPasses(plan, layout) && holdsRowsFits(layout, held);
  }
  KELO_BLOCK_LOOP_RUN {
    constexpr bool holdsB = held == Held::B;
    walkTiles<complexA, complexB, complexC>(
        plan, layout.tile, a, b, c,
        [&](OperandCursor ta, OperandCursor tb, double* reC, double* imC) {
          if constexpr (!complexA && !complexB) {
            applyTileOfHeldRowsByCount<holdsB, fixedLength>(ta.realPos, tb.realPos, reC,
                                                            layout, element);
          } else {
            applyTileOfHeldParts<complexA, complexB, complexC, holdsB, fixedLength>(
                ta, tb, reC, imC, layout, element);
          }
        });
  }
};

// Held rows in sheets.
template <RowLoop, Held held>
struct SheetsOfHeldRowsLoop {
  static constexpr bool takes(WalkInstance instance) { return holdsRowsTakes(instance); }
  static bool fits(const ExpansionPlan&, const WalkLayout& layout, WalkTraits) {
    return holdsRowsFits(layout, held);
  }
  KELO_BLOCK_LOOP_RUN {
    constexpr bool holdsB = held == Held::B;
    const std::ptrdiff_t rowCount = layout.row.count;
    const std::ptrdiff_t stride = movingRowStride(layout, held);
    walkSheetsOfHeldRows<complexA, complexB, complexC, holdsB>(
        plan, layout, a, b, c,
        [&](OperandCursor moving, OperandCursor heldRun, double* reC, double* imC) {
          if constexpr (!complexA && !complexB) {
            applyRowsOfHeldRun<holdsB, fixedLength, 0>(moving.realPos, heldRun.realPos,
                                                       reC, stride, rowCount, element);
          } else {
            applyRowsOfHeldParts<complexA, complexB, complexC, holdsB, fixedLength>(
                moving, heldRun, reC, imC, stride, rowCount, element);
          }
        });
  }
};

// Real planes only, so one function per relation, held operand and run
// length serves every complexity case (the cursors' imaginary positions
// are not read, and not moved here).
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

// Rows in which `held` repeats its run of 2 or 4 while the other runs on
// unbroken from row to row (its row step is the run's length), at least
// kPackedWidth elements of them: the held run is a fixed pattern of pairs.
template <RowLoop, Held held>
struct PackedHeldRowsLoop {
  static constexpr bool takes(WalkInstance instance) {
    return instance.traits.packs && packsWholeRuns(instance.fixedLength) &&
           instance.moveA && instance.moveB;
  }
  static bool fits(const ExpansionPlan&, const WalkLayout& layout, WalkTraits) {
    return heldRowStride(layout, held) == 0 &&
           movingRowStride(layout, held) == layout.run.length &&
           rowPassElements(layout) >= kPackedWidth;
  }
  KELO_BLOCK_LOOP_RUN {
    static_cast<void>(element);
    constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
    walkPackedHeldRows<relation, held == Held::B, fixedLength>(plan, layout, a.realPos,
                                                               b.realPos, c.pos, c.endPos);
  }
};

// Rows in which `held` repeats its run of up to kRepeatedRunMax elements
// while the other runs on unbroken from row to row, over row passes of at
// least kRepeatedRunMinPass elements (see applyPassAgainstRepeatedRun),
// for a logical C: comparisons take packed runs, and took 0.43 to 0.62
// times the sheets' time; arithmetic took 0.86 to 1.27 times (complex
// times the worst), so the sheets serve it. Its one loop of run-time
// length vectorises in the baseline, so it has no SSE4.2 copy.
template <RowLoop rows, Held held>
struct RepeatedRunLoop {
  static constexpr bool takes(WalkInstance instance) {
    return instance.traits.logicalResult && !instance.secondCopy &&
           instance.fixedLength == 0 && instance.moveA && instance.moveB;
  }
  static bool fits(const ExpansionPlan&, const WalkLayout& layout, WalkTraits) {
    return layout.run.length <= kRepeatedRunMax && heldRowStride(layout, held) == 0 &&
           movingRowStride(layout, held) == layout.run.length &&
           rowPassElements(layout) >= kRepeatedRunMinPass;
  }
  KELO_BLOCK_LOOP_RUN {
    constexpr WalkTraits traits = walkTraitsOf<complexA, complexB, ElementC, ElementFunction>();
    constexpr RowLoop passRows =
        traits.packs || traits.packsBothParts ? rows : RowLoop::Elements;
    constexpr bool holdsB = held == Held::B;
    const std::ptrdiff_t passElements = rowPassElements(layout);
    walkSheetsOfHeldRows<complexA, complexB, complexC, holdsB>(
        plan, layout, a, b, c,
        [&](OperandCursor moving, OperandCursor repeated, ElementC* reC, double* imC) {
          applyPassAgainstRepeatedRun<complexA, complexB, complexC, holdsB, passRows>(
              moving, repeated, layout.run.length, reC, imC, passElements, element);
        });
  }
};

// Real planes only, like walkPackedHeldRows. The lanes' positions are
// worked out once; their values are loaded for the first pass and again
// only where the inner run moves.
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

// Whether the operand that moves along the run stays where it is above
// the row axis, so that every row pass meets the same column.
inline bool columnStaysPut(const ExpansionPlan& plan, const WalkLayout& layout) {
  for (mwSize d = layout.row.endDim; d < plan.dimCount; ++d) {
    const std::ptrdiff_t step = layout.run.moveA ? stepA(plan, d) : stepB(plan, d);
    if (extentAt(plan, d) != 1 && step != 0) return false;
  }
  return true;
}

// A column of kFixedLengthMax + 1 to kTabledColumnMax against a row,
// compared kPackedWidth rows at a time, the lanes from a table: filled
// once where the column stays put, else once per row pass, which then
// must hold kTabledColumnRefillRows rows at least.
template <RowLoop, Held>
struct TabledColumnsLoop {
  static constexpr bool takes(WalkInstance instance) {
    return instance.traits.packs && instance.fixedLength == 0 &&
           instance.moveA != instance.moveB;
  }
  static bool fits(const ExpansionPlan& plan, const WalkLayout& layout, WalkTraits) {
    return layout.run.length > kFixedLengthMax && layout.run.length <= kTabledColumnMax &&
           isColumnAgainstRow(layout) &&
           (layout.row.count >= kTabledColumnRefillRows || columnStaysPut(plan, layout));
  }
  KELO_BLOCK_LOOP_RUN {
    static_cast<void>(element);
    constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
    walkTabledColumns<relation, moveA>(plan, layout, a.realPos, b.realPos, c.pos, c.endPos);
  }
};

// The same for eq and ne of a complex operand, the imaginary plane of
// each complex operand compared too; compiled on its own: inlined into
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

// A tile of whole runs of 2 or 4, kPackedWidth elements at a time, where
// it reaches as far as the sheets: a shorter one would move the odometer
// more often than the sheets do. Both planes for eq and ne of complex
// operands only where both operands move along the run: one instance per
// run length instead of three keeps the compile time in check.
template <RowLoop, Held>
struct PackedTileOfRunsLoop {
  static constexpr bool packsRealParts(WalkInstance instance) {
    return instance.traits.packs && packsWholeRuns(instance.fixedLength);
  }
  static constexpr bool takes(WalkInstance instance) {
    return packsRealParts(instance) ||
           (instance.traits.packsBothParts && !instance.secondCopy &&
            packsWholeRuns(instance.fixedLength) && instance.moveA && instance.moveB);
  }
  static bool fits(const ExpansionPlan& plan, const WalkLayout& layout, WalkTraits) {
    const TileReach reach = tileReach(plan, layout.run.endDim);
    return reach.passes >= kTileMinPasses && reach.endDim >= layout.sheet.endDim;
  }
  KELO_BLOCK_LOOP_RUN {
    static_cast<void>(element);
    constexpr WalkTraits traits = walkTraitsOf<complexA, complexB, ElementC, ElementFunction>();
    constexpr WalkInstance instance{traits, moveA, moveB, fixedLength, secondCopy};
    if constexpr (packsRealParts(instance)) {
      constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
      walkTiles<complexA, complexB, complexC>(
          plan, layout.tile, a, b, c,
          [&](OperandCursor ta, OperandCursor tb, mxLogical* reC, double*) {
            applyPackedTileOfRuns<relation, moveA, moveB, fixedLength, false, false>(
                ta, tb, reC, layout.tile);
          });
    } else {
      constexpr Relation bothParts = PackedBothPartsOf<ElementFunction>::value;
      walkPackedTileOfRunsBothParts<complexA, complexB, bothParts, moveA, moveB,
                                    fixedLength>(plan, layout.tile, a, b, c);
    }
  }
};

}  // namespace kelo

#undef KELO_BLOCK_LOOP_RUN

#endif
