// Expansion engine: the one decision of the walk. From the layout and the
// element function's traits, chooseWalkStrategy names the loop that writes
// each block of C; broadcastWalk switches on that name in one place. Every
// threshold it tests is in walk_tuning.h. A new strategy is one more name
// here, one more branch of chooseWalkStrategy, one loop and one case of
// the switch in broadcast_walk.h.
#ifndef KELO_WALK_STRATEGY_H
#define KELO_WALK_STRATEGY_H

#include "engine/element_types.h"
#include "engine/expansion_plan.h"
#include "engine/packed_backend.h"
#include "engine/instruction_sets.h"
#include "engine/walk_layout.h"
#include "engine/walk_tuning.h"

namespace kelo {

enum class WalkStrategy {
  Plain,                  // element after element, the odometer after each
  Sheets,                 // rows of runs, sheet after sheet; odometer per block
  SheetsOfPackedRuns,     // the same, runs compared kPackedWidth at a time
  SheetsOfPackedColumns,  // a column against a row, kPackedWidth rows at a time
  TileOfPasses,           // short row passes listed in a tile at their offsets
  TileOfPackedRuns,       // the same, runs compared kPackedWidth at a time
  TileOfPackedColumns,    // the same, rows of a column against a row packed
  TileOfHeldRowsA,        // a tile whose rows repeat A's run: held in registers
  TileOfHeldRowsB,        // the same for B
  PackedTileOfRuns,       // a tile of whole short runs, kPackedWidth at a time
                          // (both planes for eq and ne of complex operands)
  SheetsOfHeldRowsA,      // rows repeating A's run, held in registers, in sheets
  SheetsOfHeldRowsB,      // the same for B
  PackedHeldRowsA,        // rows repeating A's run of 2 or 4 against B running
                          // on unbroken, kPackedWidth elements at a time
  PackedHeldRowsB,        // the same, B's run held
  SheetsOfRepeatedRunA,   // rows repeating A's run of any short length
                          // against B running on unbroken: A's run copied
                          // into a block, the pass written block by block
  SheetsOfRepeatedRunB,   // the same, B's run repeated
  SheetsOfTabledColumns,  // a column of 5 to 15 against a row, kPackedWidth
                          // rows at a time, the lanes from a table
  SheetsOfHeldColumns,    // arithmetic of a column of 2 to 4 against a row,
                          // both real or both complex: the column held,
                          // vectorised across rows
};

// What the element function lets the walk do.
struct WalkTraits {
  bool packs;           // a comparison the back-end packs (real parts decide it)
  bool holdsRuns;       // a double C: a run can sit in registers (both planes
                        // where complex)
  bool packsBothParts;  // eq or ne of a complex operand: packed tiles of runs
                        // compare both planes
  bool holdsColumns;    // a double C of operands both real or both complex:
                        // a column can sit in registers against a row (for
                        // one complex operand and one real these loops made
                        // times and rdivide a quarter slower to compile)
  bool logicalResult;   // a logical C: a copy of the loops may serve it
};

constexpr WalkTraits walkTraits(Relation packed, Relation packedBothParts,
                                bool doubleResult, bool operandsAlike) {
  return {kPackedComparisons && packed != Relation::None, doubleResult,
          kPackedComparisons && packedBothParts != Relation::None,
          doubleResult && operandsAlike, !doubleResult};
}

// The traits of a kernel's element function for one case, from the
// relation the kernel names (None: arithmetic): what KernelElement gives
// the walk, for code that knows the operator only at run time.
constexpr WalkTraits kernelWalkTraits(Relation kernelRelation, ComplexityCase cc,
                                      bool doubleResult) {
  return walkTraits(packableRelation(kernelRelation, cc),
                    bothPartsRelation(kernelRelation, cc), doubleResult,
                    isComplexA(cc) == isComplexB(cc));
}

// The build option KELO_WALK=plain forces the plain strategy for every
// shape, the reference every other strategy is compared with.
#ifdef KELO_WALK_PLAIN
constexpr bool kForcePlainWalk = true;
#else
constexpr bool kForcePlainWalk = false;
#endif

inline bool hasFixedLength(const Run& run) {
  return run.length >= 2 && run.length <= kFixedLengthMax;
}

// A run of one operand against one value per row of the other: the run's
// operand repeats it in every row, the other steps by one element, over
// at least kColumnMinRows rows.
inline bool isColumnAgainstRowOfAnyLength(const WalkLayout& layout) {
  const Run& run = layout.run;
  if (run.moveA == run.moveB) return false;
  const std::ptrdiff_t innerStride = run.moveA ? layout.row.strideA : layout.row.strideB;
  const std::ptrdiff_t outerStride = run.moveA ? layout.row.strideB : layout.row.strideA;
  return innerStride == 0 && outerStride == 1 && layout.row.count >= kColumnMinRows;
}

// The same for a fixed-length run, whose lanes are chosen at compile time.
inline bool isColumnAgainstRow(const WalkLayout& layout) {
  return hasFixedLength(layout.run) && isColumnAgainstRowOfAnyLength(layout);
}

// The same for the longer short runs, whose lanes come from a table.
inline bool isTabledColumnAgainstRow(const WalkLayout& layout) {
  return layout.run.length > kFixedLengthMax && layout.run.length <= kTabledColumnMax &&
         isColumnAgainstRowOfAnyLength(layout);
}

// A tile of whole runs, where it reaches as far as the sheets: a shorter
// one would move the odometer more often than the sheets do.
inline bool takesPackedTileOfRuns(const ExpansionPlan& plan, const WalkLayout& layout,
                                  WalkTraits traits) {
  // Both planes only where both operands move along the run: one instance
  // per run length instead of three keeps the compile time in check.
  const bool bothParts = traits.packsBothParts && layout.run.moveA && layout.run.moveB;
  if (!(traits.packs || bothParts) || !packsWholeRuns(layout.run.length)) return false;
  const TileReach reach = tileReach(plan, layout.run.endDim);
  return reach.passes >= kTileMinPasses && reach.endDim >= layout.sheet.endDim;
}

inline bool takesTileOfPasses(const ExpansionPlan& plan, const WalkLayout& layout) {
  return rowPassElements(layout) <= kShortPass &&
         tileReach(plan, layout.row.endDim).passes >= kTileMinPasses;
}

// Rows of a fixed-length run in which both operands move, one of them
// repeating its run in every row (row step 0), where the element function
// lets the run be held (holds).
inline bool repeatsRunOf(const WalkLayout& layout, bool ofA, bool holds) {
  const Run& run = layout.run;
  return holds && hasFixedLength(run) && run.moveA && run.moveB &&
         layout.row.count > 1 && (ofA ? layout.row.strideA : layout.row.strideB) == 0;
}

// Rows in which one operand repeats its run of 2 or 4 while the other runs
// on unbroken from row to row (its row step is the run's length), at least
// kPackedWidth elements of them: the held run is a fixed pattern of pairs.
inline bool packsHeldRunOf(const WalkLayout& layout, bool ofA, WalkTraits traits) {
  const Run& run = layout.run;
  const std::ptrdiff_t heldStride = ofA ? layout.row.strideA : layout.row.strideB;
  const std::ptrdiff_t movingStride = ofA ? layout.row.strideB : layout.row.strideA;
  return traits.packs && packsWholeRuns(run.length) && run.moveA && run.moveB &&
         heldStride == 0 && movingStride == run.length &&
         rowPassElements(layout) >= kPackedWidth;
}

// Rows in which one operand repeats its run of up to kRepeatedRunMax
// elements while the other runs on unbroken from row to row, over row
// passes of at least kRepeatedRunMinPass elements.
inline bool repeatsShortRunOf(const WalkLayout& layout, bool ofA) {
  const Run& run = layout.run;
  const std::ptrdiff_t heldStride = ofA ? layout.row.strideA : layout.row.strideB;
  const std::ptrdiff_t movingStride = ofA ? layout.row.strideB : layout.row.strideA;
  return run.moveA && run.moveB && run.length <= kRepeatedRunMax && heldStride == 0 &&
         movingStride == run.length && rowPassElements(layout) >= kRepeatedRunMinPass;
}

// The strategies whose loops take the run's length at run time, so that
// one instance serves every length.
inline bool takesRunLengthAtRunTime(WalkStrategy strategy) {
  return strategy == WalkStrategy::Plain || strategy == WalkStrategy::SheetsOfRepeatedRunA ||
         strategy == WalkStrategy::SheetsOfRepeatedRunB ||
         strategy == WalkStrategy::SheetsOfTabledColumns;
}

inline WalkStrategy chooseWalkStrategy(const ExpansionPlan& plan,
                                       const WalkLayout& layout, WalkTraits traits) {
  if (kForcePlainWalk) return WalkStrategy::Plain;
  if (takesPackedTileOfRuns(plan, layout, traits)) return WalkStrategy::PackedTileOfRuns;
  const bool packedColumns = traits.packs && isColumnAgainstRow(layout);
  const bool packedRuns = traits.packs && layout.run.length >= kPackedWidth;
  if (takesTileOfPasses(plan, layout)) {
    if (repeatsRunOf(layout, false, traits.holdsRuns)) return WalkStrategy::TileOfHeldRowsB;
    if (repeatsRunOf(layout, true, traits.holdsRuns)) return WalkStrategy::TileOfHeldRowsA;
    if (packedColumns) return WalkStrategy::TileOfPackedColumns;
    if (packedRuns) return WalkStrategy::TileOfPackedRuns;
    return WalkStrategy::TileOfPasses;
  }
  if (repeatsRunOf(layout, false, traits.holdsRuns)) return WalkStrategy::SheetsOfHeldRowsB;
  if (repeatsRunOf(layout, true, traits.holdsRuns)) return WalkStrategy::SheetsOfHeldRowsA;
  if (packsHeldRunOf(layout, false, traits)) return WalkStrategy::PackedHeldRowsB;
  if (packsHeldRunOf(layout, true, traits)) return WalkStrategy::PackedHeldRowsA;
  if (repeatsShortRunOf(layout, false)) return WalkStrategy::SheetsOfRepeatedRunB;
  if (repeatsShortRunOf(layout, true)) return WalkStrategy::SheetsOfRepeatedRunA;
  if (packedColumns) return WalkStrategy::SheetsOfPackedColumns;
  if (traits.packs && isTabledColumnAgainstRow(layout)) return WalkStrategy::SheetsOfTabledColumns;
  if (traits.holdsColumns && isColumnAgainstRow(layout)) return WalkStrategy::SheetsOfHeldColumns;
  if (packedRuns) return WalkStrategy::SheetsOfPackedRuns;
  return WalkStrategy::Sheets;
}

// The strategies whose loops compare several elements at once in the
// packed back-end.
inline bool packsComparisons(WalkStrategy strategy) {
  switch (strategy) {
    case WalkStrategy::SheetsOfPackedRuns:
    case WalkStrategy::SheetsOfPackedColumns:
    case WalkStrategy::TileOfPackedRuns:
    case WalkStrategy::TileOfPackedColumns:
    case WalkStrategy::PackedTileOfRuns:
    case WalkStrategy::PackedHeldRowsA:
    case WalkStrategy::PackedHeldRowsB:
    case WalkStrategy::SheetsOfTabledColumns:
      return true;
    case WalkStrategy::Plain:
    case WalkStrategy::Sheets:
    case WalkStrategy::TileOfPasses:
    case WalkStrategy::TileOfHeldRowsA:
    case WalkStrategy::TileOfHeldRowsB:
    case WalkStrategy::SheetsOfHeldRowsA:
    case WalkStrategy::SheetsOfHeldRowsB:
    case WalkStrategy::SheetsOfRepeatedRunA:
    case WalkStrategy::SheetsOfRepeatedRunB:
    case WalkStrategy::SheetsOfHeldColumns:
      return false;
  }
  return false;
}

// The strategies that the SSE4.2 copy of the logical walks holds: all but
// the packed ones, which are SSE2 code already, and the repeated run,
// whose one loop of run-time length vectorises in the baseline too (each
// one more in that copy costs compile time for nothing).
inline bool inSecondCopy(WalkStrategy strategy) {
  return !packsComparisons(strategy) && strategy != WalkStrategy::SheetsOfRepeatedRunA &&
         strategy != WalkStrategy::SheetsOfRepeatedRunB;
}

// Fills the layout's tile where the strategy takes one.
inline void prepareTile(const ExpansionPlan& plan, WalkStrategy strategy,
                        WalkLayout& layout) {
  switch (strategy) {
    case WalkStrategy::PackedTileOfRuns:
      fillTileOfRuns(plan, layout);
      return;
    case WalkStrategy::TileOfPasses:
    case WalkStrategy::TileOfPackedRuns:
    case WalkStrategy::TileOfPackedColumns:
      fillTileOfRowPasses(plan, layout, ListFollowing::Yes);
      return;
    case WalkStrategy::TileOfHeldRowsA:
    case WalkStrategy::TileOfHeldRowsB:
      fillTileOfRowPasses(plan, layout, ListFollowing::No);
      return;
    case WalkStrategy::Plain:
    case WalkStrategy::Sheets:
    case WalkStrategy::SheetsOfPackedRuns:
    case WalkStrategy::SheetsOfPackedColumns:
    case WalkStrategy::SheetsOfHeldRowsA:
    case WalkStrategy::SheetsOfHeldRowsB:
    case WalkStrategy::PackedHeldRowsA:
    case WalkStrategy::PackedHeldRowsB:
    case WalkStrategy::SheetsOfRepeatedRunA:
    case WalkStrategy::SheetsOfRepeatedRunB:
    case WalkStrategy::SheetsOfTabledColumns:
    case WalkStrategy::SheetsOfHeldColumns:
      return;
  }
}

// The whole decision of one walk, which the walk runs and --explain
// prints: the layout (its tile filled where the strategy takes one), the
// strategy, the loop instance's fixed run length (0: the run's length at
// run time) and the copy of the block loops (instruction_sets.h).
struct WalkDecision {
  WalkLayout layout;
  WalkStrategy strategy;
  std::ptrdiff_t fixedLength;
  WalkCopy copy;
};

inline WalkDecision decideWalk(const ExpansionPlan& plan, WalkTraits traits) {
  WalkDecision decision{findWalkLayout(plan), WalkStrategy::Plain, 0, WalkCopy::Baseline};
  decision.strategy = chooseWalkStrategy(plan, decision.layout, traits);
  prepareTile(plan, decision.strategy, decision.layout);
  if (hasFixedLength(decision.layout.run) && !takesRunLengthAtRunTime(decision.strategy))
    decision.fixedLength = decision.layout.run.length;
  decision.copy =
      chooseWalkCopy(traits.logicalResult, traits.packs, inSecondCopy(decision.strategy));
  return decision;
}

// Test builds (KELO_RECORD_WALK_STRATEGY) record the strategy whose loop
// ran, so that a test sees the strategy chosen is the loop that runs and
// none falls back to the sheets unnoticed; the deliverables are built
// without it and keep no state.
#ifdef KELO_RECORD_WALK_STRATEGY
inline int walkStrategyRan = -1;
#endif
inline void recordStrategyRan(WalkStrategy strategy) {
#ifdef KELO_RECORD_WALK_STRATEGY
  walkStrategyRan = static_cast<int>(strategy);
#else
  static_cast<void>(strategy);
#endif
}

inline const char* walkStrategyName(WalkStrategy strategy) {
  switch (strategy) {
    case WalkStrategy::Plain: return "Plain";
    case WalkStrategy::Sheets: return "Sheets";
    case WalkStrategy::SheetsOfPackedRuns: return "SheetsOfPackedRuns";
    case WalkStrategy::SheetsOfPackedColumns: return "SheetsOfPackedColumns";
    case WalkStrategy::TileOfPasses: return "TileOfPasses";
    case WalkStrategy::TileOfPackedRuns: return "TileOfPackedRuns";
    case WalkStrategy::TileOfPackedColumns: return "TileOfPackedColumns";
    case WalkStrategy::TileOfHeldRowsA: return "TileOfHeldRowsA";
    case WalkStrategy::TileOfHeldRowsB: return "TileOfHeldRowsB";
    case WalkStrategy::PackedTileOfRuns: return "PackedTileOfRuns";
    case WalkStrategy::SheetsOfHeldRowsA: return "SheetsOfHeldRowsA";
    case WalkStrategy::SheetsOfHeldRowsB: return "SheetsOfHeldRowsB";
    case WalkStrategy::PackedHeldRowsA: return "PackedHeldRowsA";
    case WalkStrategy::PackedHeldRowsB: return "PackedHeldRowsB";
    case WalkStrategy::SheetsOfRepeatedRunA: return "SheetsOfRepeatedRunA";
    case WalkStrategy::SheetsOfRepeatedRunB: return "SheetsOfRepeatedRunB";
    case WalkStrategy::SheetsOfTabledColumns: return "SheetsOfTabledColumns";
    case WalkStrategy::SheetsOfHeldColumns: return "SheetsOfHeldColumns";
  }
  return "?";
}

}  // namespace kelo

#endif
