// Expansion engine: the layout of the walk derived once per call from the
// plan: the inner run, the rows and sheets that repeat it, and for short
// runs a tile of runs at precomputed offsets. The plan's tables are only
// read; the layout is a view of them.
#ifndef KELO_RUN_LAYOUT_H
#define KELO_RUN_LAYOUT_H

#include <cstddef>

#include "engine/expansion_plan.h"

namespace kelo {

// A row pass of at most kShortPass elements takes the tile, which holds
// at most kTilePasses row passes: one block of C between two odometer
// steps.
constexpr std::ptrdiff_t kShortPass = 64;
constexpr std::ptrdiff_t kTilePasses = 512;

// Dimensions 0 .. rowDim-1 form the run: along all of them A either moves
// (its extent equals C's) or stays (extent 1), and likewise B, so within a
// run A's position steps by moveA (1 or 0) elements and B's by moveB.
// The row axis repeats the run rowCount times with fixed operand steps (a
// row pass). Above it, either the sheet axis repeats the row pass
// sheetCount times with fixed steps, or, where a row pass is short, a
// tile lists the row passes of one block, each at its own offsets from
// the block's first element (tilePasses > 0). An axis is one dimension or
// several adjacent ones merged where each operand's steps allow. The
// odometer handles the dimensions from outerDim up.
struct InnerRun {
  std::ptrdiff_t length;       // elements of C per run
  bool moveA;
  bool moveB;
  mwSize rowDim;               // dimCount when the run covers all of C
  std::ptrdiff_t rowCount;     // 1 when nothing lies above the run
  std::ptrdiff_t rowStrideA;   // A's step between runs: a stride or 0
  std::ptrdiff_t rowStrideB;
  mwSize sheetDim;             // first dimension above the row axis
  std::ptrdiff_t sheetCount;
  std::ptrdiff_t sheetStrideA; // A's step between sheets of rows
  std::ptrdiff_t sheetStrideB;
  mwSize outerDim;             // first dimension the odometer moves
  std::ptrdiff_t tilePasses;   // 0: sheets instead
  std::ptrdiff_t tileA[kTilePasses];
  std::ptrdiff_t tileB[kTilePasses];
  bool tileFollowsA;           // A's tile offsets are pass * passElements:
  bool tileFollowsB;           // it moves on unbroken through the tile
};

// An operand's step along d: its stride where it moves, 0 where held.
inline std::ptrdiff_t stepA(const ExpansionPlan& plan, mwSize d) {
  return plan.lastA[d] != 0 ? static_cast<std::ptrdiff_t>(plan.strideA[d]) : 0;
}
inline std::ptrdiff_t stepB(const ExpansionPlan& plan, mwSize d) {
  return plan.lastB[d] != 0 ? static_cast<std::ptrdiff_t>(plan.strideB[d]) : 0;
}

// One axis above the run: from dimension *d up, the first dimension of
// extent above 1 and every next one that continues it for both operands
// (a held operand stays held; a moving one steps on by the merged
// extent), so that they count as one. Extent-1 dimensions move nothing
// and join any axis. *d ends at the first dimension not taken; an axis
// beyond the last dimension repeats once and moves nothing.
struct Axis {
  std::ptrdiff_t count;
  std::ptrdiff_t strideA;
  std::ptrdiff_t strideB;
};

inline Axis coalescedAxis(const ExpansionPlan& plan, mwSize* d) {
  Axis axis{1, 0, 0};
  bool started = false;
  for (; *d < plan.dimCount; ++*d) {
    const std::ptrdiff_t extent = static_cast<std::ptrdiff_t>(plan.extentC[*d]);
    if (extent == 1) continue;
    const std::ptrdiff_t a = stepA(plan, *d);
    const std::ptrdiff_t b = stepB(plan, *d);
    if (!started) {
      axis = {extent, a, b};
      started = true;
    } else if (a == axis.strideA * axis.count && b == axis.strideB * axis.count) {
      axis.count *= extent;
    } else {
      break;
    }
  }
  return axis;
}

// The row passes of one block: the dimensions from firstDim up as long
// as their passes fit the tile, offsets in C's storage order. Leaves
// tilePasses at 0 where not even two passes fit. An operand whose values
// lie in C's order within each pass of passElements (tileFollowsA or B
// set on entry) keeps its flag where they also do from pass to pass, so
// through the whole tile.
inline void fillTile(const ExpansionPlan& plan, mwSize firstDim,
                     std::ptrdiff_t passElements, InnerRun& run) {
  run.tileA[0] = 0;
  run.tileB[0] = 0;
  std::ptrdiff_t passes = 1;
  mwSize d = firstDim;
  for (; d < plan.dimCount; ++d) {
    const std::ptrdiff_t extent = static_cast<std::ptrdiff_t>(plan.extentC[d]);
    if (extent > kTilePasses / passes) break;
    if (extent == 1) continue;
    const std::ptrdiff_t a = stepA(plan, d);
    const std::ptrdiff_t b = stepB(plan, d);
    run.tileFollowsA = run.tileFollowsA && a == passes * passElements;
    run.tileFollowsB = run.tileFollowsB && b == passes * passElements;
    for (std::ptrdiff_t s = 1; s < extent; ++s) {
      for (std::ptrdiff_t r = 0; r < passes; ++r) {
        run.tileA[s * passes + r] = run.tileA[r] + s * a;
        run.tileB[s * passes + r] = run.tileB[r] + s * b;
      }
    }
    passes *= extent;
  }
  if (passes < 2) return;
  run.tilePasses = passes;
  run.outerDim = d;
}

// Where the walk compares several elements at once, runs of 2 or 4
// elements fit its sixteen-element passes whole: the tile then lists
// runs (row passes of one run each).
constexpr bool packsWholeRuns(std::ptrdiff_t length) {
  return length == 2 || length == 4;
}

// Derived once per walk from a plan with elementCount > 0. A dimension of
// extent 1 fits any step pattern; the first dimension of extent above 1
// fixes the pattern, and the run ends where either operand changes mode.
// tileOfRuns: the walk packs comparisons and would take a tile of runs.
inline InnerRun findInnerRun(const ExpansionPlan& plan, bool tileOfRuns = false) {
  InnerRun run;
  run.length = 1;
  run.moveA = true;
  run.moveB = true;
  run.tilePasses = 0;
  run.tileFollowsA = false;
  run.tileFollowsB = false;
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
    run.length *= static_cast<std::ptrdiff_t>(plan.extentC[d]);
  }
  run.rowDim = d;
  const Axis row = coalescedAxis(plan, &d);
  run.rowCount = row.count;
  run.rowStrideA = row.strideA;
  run.rowStrideB = row.strideB;
  run.sheetDim = d;
  const Axis sheet = coalescedAxis(plan, &d);
  run.sheetCount = sheet.count;
  run.sheetStrideA = sheet.strideA;
  run.sheetStrideB = sheet.strideB;
  run.outerDim = d;
  // A tile of runs only where it spans the rows and sheets: a shorter one
  // would move the odometer more often than the sheets do.
  if (tileOfRuns && packsWholeRuns(run.length)) {
    const mwSize sheetsEnd = run.outerDim;
    run.tileFollowsA = run.moveA;
    run.tileFollowsB = run.moveB;
    fillTile(plan, run.rowDim, run.length, run);
    if (run.tilePasses != 0 && run.outerDim < sheetsEnd) {
      run.tilePasses = 0;
      run.outerDim = sheetsEnd;
    } else if (run.tilePasses != 0) {
      run.rowCount = 1;
      run.rowStrideA = 0;
      run.rowStrideB = 0;
    }
  }
  if (run.tilePasses == 0 && run.length <= kShortPass / run.rowCount) {
    run.tileFollowsA = run.moveA && (run.rowCount == 1 || run.rowStrideA == run.length);
    run.tileFollowsB = run.moveB && (run.rowCount == 1 || run.rowStrideB == run.length);
    fillTile(plan, run.sheetDim, run.length * run.rowCount, run);
  }
  if (run.tilePasses == 0) {
    run.tileFollowsA = false;
    run.tileFollowsB = false;
  }
  return run;
}

}  // namespace kelo

#endif
