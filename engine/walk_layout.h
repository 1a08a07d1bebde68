// Expansion engine: the layout of the walk, derived once per call from the
// plan: the inner run, the row axis that repeats it, the sheet axis that
// repeats the rows, and, for the tiled strategies, a tile of passes at
// precomputed offsets. The plan's tables are only read; the layout is a
// view of them.
#ifndef KELO_WALK_LAYOUT_H
#define KELO_WALK_LAYOUT_H

#include <cstddef>

#include "engine/expansion_plan.h"
#include "engine/walk_tuning.h"

namespace kelo {

// Dimensions 0 .. endDim-1: along all of them A either moves (its extent
// equals C's) or stays (extent 1), and likewise B, so within a run A's
// position steps by moveA (1 or 0) elements and B's by moveB.
struct Run {
  std::ptrdiff_t length;  // elements of C per run
  bool moveA;
  bool moveB;
  mwSize endDim;          // dimCount when the run covers all of C
};

// An axis above the run: one dimension or several adjacent ones merged
// where each operand's steps allow; it repeats what lies below it count
// times, the operands stepping by their strides (0: held).
struct Axis {
  std::ptrdiff_t count;   // 1 when nothing lies in it
  std::ptrdiff_t strideA;
  std::ptrdiff_t strideB;
  mwSize endDim;          // first dimension above it
};

// The passes of one block of C (a run or a row pass each), listed at their
// offsets from the block's first element, in C's storage order. follows:
// the operand's values lie in C's order through the whole tile, pass p's
// at p * passElements, so its offsets need not be read (and are not
// listed where fillTile is told ListFollowing::No).
struct Tile {
  std::ptrdiff_t passes;
  std::ptrdiff_t passElements;
  mwSize endDim;          // first dimension the odometer moves
  bool followsA;
  bool followsB;
  std::ptrdiff_t offsetsA[kTilePasses];
  std::ptrdiff_t offsetsB[kTilePasses];
};

// The run, its row and sheet axes, and a tile that only the tiled
// strategies fill (fillTile).
struct WalkLayout {
  Run run;
  Axis row;
  Axis sheet;  // the odometer moves the dimensions from sheet.endDim up
  Tile tile;
};

// An operand's step along d: its stride where it moves, 0 where held.
inline std::ptrdiff_t stepA(const ExpansionPlan& plan, mwSize d) {
  return plan.lastA[d] != 0 ? static_cast<std::ptrdiff_t>(plan.strideA[d]) : 0;
}
inline std::ptrdiff_t stepB(const ExpansionPlan& plan, mwSize d) {
  return plan.lastB[d] != 0 ? static_cast<std::ptrdiff_t>(plan.strideB[d]) : 0;
}

inline std::ptrdiff_t extentAt(const ExpansionPlan& plan, mwSize d) {
  return static_cast<std::ptrdiff_t>(plan.extentC[d]);
}

// The leading dimensions over which neither operand changes mode. A
// dimension of extent 1 fits any step pattern; the first of extent above
// 1 fixes the pattern. A run in which neither moves has one element.
inline Run findRun(const ExpansionPlan& plan) {
  Run run{1, true, true, 0};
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
    run.length *= extentAt(plan, d);
  }
  run.endDim = d;
  return run;
}

// The axis from dimension firstDim up: the first dimension of extent above
// 1 and every next one that continues it for both operands (a held operand
// stays held; a moving one steps on by the merged extent). Extent-1
// dimensions move nothing and join any axis; an axis beyond the last
// dimension repeats once and moves nothing.
inline Axis coalescedAxis(const ExpansionPlan& plan, mwSize firstDim) {
  Axis axis{1, 0, 0, firstDim};
  bool started = false;
  mwSize d = firstDim;
  for (; d < plan.dimCount; ++d) {
    const std::ptrdiff_t extent = extentAt(plan, d);
    if (extent == 1) continue;
    const std::ptrdiff_t a = stepA(plan, d);
    const std::ptrdiff_t b = stepB(plan, d);
    if (!started) {
      axis = {extent, a, b, firstDim};
      started = true;
    } else if (a == axis.strideA * axis.count && b == axis.strideB * axis.count) {
      axis.count *= extent;
    } else {
      break;
    }
  }
  axis.endDim = d;
  return axis;
}

// The layout's run and axes, and its tile's header, into `to`. The
// tile's tables (8 KB) are never copied: where a strategy takes a tile,
// prepareTile fills them in the layout the walk runs.
inline void copyLayoutHeader(const WalkLayout& from, WalkLayout& to) {
  to.run = from.run;
  to.row = from.row;
  to.sheet = from.sheet;
  to.tile.passes = from.tile.passes;
  to.tile.passElements = from.tile.passElements;
  to.tile.endDim = from.tile.endDim;
  to.tile.followsA = from.tile.followsA;
  to.tile.followsB = from.tile.followsB;
}

// Derived once per walk from a plan with elementCount > 0, in place; the
// tile is left empty.
inline void fillWalkLayout(const ExpansionPlan& plan, WalkLayout& layout) {
  layout.run = findRun(plan);
  layout.row = coalescedAxis(plan, layout.run.endDim);
  layout.sheet = coalescedAxis(plan, layout.row.endDim);
  layout.tile.passes = 0;
  layout.tile.passElements = 0;
  layout.tile.endDim = layout.sheet.endDim;
  layout.tile.followsA = false;
  layout.tile.followsB = false;
}

inline WalkLayout findWalkLayout(const ExpansionPlan& plan) {
  WalkLayout layout;
  fillWalkLayout(plan, layout);
  return layout;
}

// Elements of C in one row pass: the run repeated along the row axis.
inline std::ptrdiff_t rowPassElements(const WalkLayout& layout) {
  return layout.run.length * layout.row.count;
}

// How far a tile from firstDim reaches: the dimensions whose passes all
// fit kTilePasses, the passes they hold and the first dimension beyond.
struct TileReach {
  std::ptrdiff_t passes;
  mwSize endDim;
};

inline TileReach tileReach(const ExpansionPlan& plan, mwSize firstDim) {
  TileReach reach{1, firstDim};
  for (; reach.endDim < plan.dimCount; ++reach.endDim) {
    const std::ptrdiff_t extent = extentAt(plan, reach.endDim);
    // No division: this runs several times per call, and the product
    // cannot overflow once the extent alone fits.
    if (extent > kTilePasses || reach.passes * extent > kTilePasses) break;
    reach.passes *= extent;
  }
  return reach;
}

// One operand's offsets of every pass of a tile over [firstDim, endDim),
// its step along each dimension given by step(plan, d).
template <typename Step>
inline void listPassOffsets(const ExpansionPlan& plan, mwSize firstDim, mwSize endDim,
                            Step step, std::ptrdiff_t* offsets) {
  offsets[0] = 0;
  std::ptrdiff_t passes = 1;
  for (mwSize d = firstDim; d < endDim; ++d) {
    const std::ptrdiff_t extent = extentAt(plan, d);
    if (extent == 1) continue;
    const std::ptrdiff_t s = step(plan, d);
    for (std::ptrdiff_t k = 1; k < extent; ++k)
      for (std::ptrdiff_t r = 0; r < passes; ++r)
        offsets[k * passes + r] = offsets[r] + k * s;
    passes *= extent;
  }
}

// Whether an operand whose values lie in C's order within each pass
// (followsWithin) follows through the tile: each dimension's step is the
// passes below it times passElements.
template <typename Step>
inline bool followsThroughTile(const ExpansionPlan& plan, mwSize firstDim, mwSize endDim,
                               std::ptrdiff_t passElements, bool followsWithin,
                               Step step) {
  std::ptrdiff_t passes = 1;
  for (mwSize d = firstDim; d < endDim && followsWithin; ++d) {
    followsWithin = step(plan, d) == passes * passElements || extentAt(plan, d) == 1;
    passes *= extentAt(plan, d);
  }
  return followsWithin;
}

// Whether a following operand's offsets are listed too. ListFollowing::No
// for the loops that take pass p's at p * passElements instead: on a tile
// of short passes the listing is a few percent of a small call.
enum class ListFollowing { Yes, No };

// The tile of passes of passElements each from firstDim up, as far as
// tileReach goes. followsWithinA: A's values lie in C's order within each
// pass (see followsThroughTile). Likewise B.
inline void fillTile(const ExpansionPlan& plan, mwSize firstDim,
                     std::ptrdiff_t passElements, bool followsWithinA,
                     bool followsWithinB, ListFollowing listFollowing, Tile& tile) {
  const TileReach reach = tileReach(plan, firstDim);
  tile.passes = reach.passes;
  tile.passElements = passElements;
  tile.endDim = reach.endDim;
  tile.followsA =
      followsThroughTile(plan, firstDim, reach.endDim, passElements, followsWithinA, stepA);
  tile.followsB =
      followsThroughTile(plan, firstDim, reach.endDim, passElements, followsWithinB, stepB);
  const bool listsAll = listFollowing == ListFollowing::Yes;
  if (listsAll || !tile.followsA)
    listPassOffsets(plan, firstDim, reach.endDim, stepA, tile.offsetsA);
  if (listsAll || !tile.followsB)
    listPassOffsets(plan, firstDim, reach.endDim, stepB, tile.offsetsB);
}

// A tile whose passes are whole runs, from the run's end up.
inline void fillTileOfRuns(const ExpansionPlan& plan, WalkLayout& layout) {
  fillTile(plan, layout.run.endDim, layout.run.length, layout.run.moveA,
           layout.run.moveB, ListFollowing::Yes, layout.tile);
}

// A tile whose passes are row passes, from the sheet axis up. An operand
// lies in C's order within a pass where it moves and its row step is the
// run's length (or there is one row).
inline void fillTileOfRowPasses(const ExpansionPlan& plan, WalkLayout& layout,
                                ListFollowing listFollowing) {
  const Run& run = layout.run;
  const Axis& row = layout.row;
  fillTile(plan, row.endDim, rowPassElements(layout),
           run.moveA && (row.count == 1 || row.strideA == run.length),
           run.moveB && (row.count == 1 || row.strideB == run.length), listFollowing,
           layout.tile);
}

}  // namespace kelo

#endif
