// Expansion engine: the loops over one tile of C, the passes of a block
// listed at their offsets from its first element: plain row passes, rows
// that hold one operand's run in registers, and whole short runs packed.
#ifndef KELO_TILE_LOOPS_H
#define KELO_TILE_LOOPS_H

#include <cstddef>

#include "engine/compiler_hints.h"
#include "engine/element_types.h"
#include "engine/packed_backend.h"
#include "engine/run_loops.h"
#include "engine/walk_layout.h"
#include "engine/walk_cursors.h"
#include "engine/walk_tuning.h"

namespace kelo {

// The tile's row passes, each at its offsets: no steps or counts per pass
// beyond one table entry each.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, RowLoop rows, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void applyTileOfPasses(OperandCursor a, OperandCursor b,
                                        ElementC* __restrict reC, double* __restrict imC,
                                        std::ptrdiff_t length, const WalkLayout& layout,
                                        ElementFunction element) {
  const Tile& tile = layout.tile;
  for (std::ptrdiff_t p = 0; p < tile.passes; ++p) {
    // Keeps the compiler from vectorising across passes (gathering each
    // operand lane by lane) instead of within them.
    KELO_OPAQUE(p);
    applyRows<complexA, complexB, complexC, moveA, moveB, fixedLength, rows>(
        offsetBy<complexA>(a, tile.offsetsA[p]), offsetBy<complexB>(b, tile.offsetsB[p]),
        reC, imC, length, layout.row, element);
    reC += tile.passElements;
    if constexpr (complexC) imC += tile.passElements;
  }
}

// One row of applyRowsOfHeldRun.
template <bool holdsB, std::ptrdiff_t length, typename ElementFunction>
KELO_WALK_INLINE void applyHeldRow(const double* moving, const double* held,
                                   double* __restrict c, ElementFunction element) {
  KELO_UNROLL_FULLY
  for (std::ptrdiff_t i = 0; i < length; ++i)
    c[i] = holdsB ? element(moving[i], 0.0, held[i], 0.0).re
                  : element(held[i], 0.0, moving[i], 0.0).re;
}

// Rows of real runs of a fixed length in which both operands move, one
// of them repeating the same run in every row (its row step is 0): its
// values are read once and held in registers for all the rows. A fixed
// row count (fixedRows; 0: rowCount) unrolls the rows as well.
template <bool holdsB, std::ptrdiff_t length, std::ptrdiff_t fixedRows,
          typename ElementFunction>
KELO_WALK_INLINE void applyRowsOfHeldRun(const double* moving, const double* held,
                                         double* __restrict c,
                                         std::ptrdiff_t movingStride,
                                         std::ptrdiff_t rowCount,
                                         ElementFunction element) {
  double heldValues[length];
  KELO_UNROLL_FULLY
  for (std::ptrdiff_t i = 0; i < length; ++i) heldValues[i] = held[i];
  if constexpr (fixedRows != 0) {
    KELO_UNROLL_FULLY
    for (std::ptrdiff_t row = 0; row < fixedRows; ++row) {
      applyHeldRow<holdsB, length>(moving, heldValues, c + row * length, element);
      moving += movingStride;
    }
  } else {
    for (std::ptrdiff_t row = 0; row < rowCount; ++row) {
      // Vectorised within the row, not across rows.
      KELO_OPAQUE(row);
      applyHeldRow<holdsB, length>(moving, heldValues, c, element);
      c += length;
      moving += movingStride;
    }
  }
}

// The same where an operand or C is complex: both planes of the held run
// read once and held (a real operand's imaginary parts are 0, which the
// element function ignores), both planes of C written.
template <bool complexA, bool complexB, bool complexC, bool holdsB, std::ptrdiff_t length,
          typename ElementFunction>
KELO_WALK_INLINE void applyRowsOfHeldParts(OperandCursor moving, OperandCursor held,
                                           double* __restrict reC, double* __restrict imC,
                                           std::ptrdiff_t movingStride,
                                           std::ptrdiff_t rowCount,
                                           ElementFunction element) {
  constexpr bool complexHeld = holdsB ? complexB : complexA;
  constexpr bool complexMoving = holdsB ? complexA : complexB;
  double heldRe[length];
  double heldIm[length];
  KELO_UNROLL_FULLY
  for (std::ptrdiff_t i = 0; i < length; ++i) {
    heldRe[i] = held.realPos[i];
    heldIm[i] = complexHeld ? held.imagPos[i] : 0.0;
  }
  for (std::ptrdiff_t row = 0; row < rowCount; ++row) {
    // Vectorised within the row, not across rows.
    KELO_OPAQUE(row);
    KELO_UNROLL_FULLY
    for (std::ptrdiff_t i = 0; i < length; ++i) {
      const double movingRe = moving.realPos[i];
      const double movingIm = complexMoving ? moving.imagPos[i] : 0.0;
      const ComplexParts value = holdsB ? element(movingRe, movingIm, heldRe[i], heldIm[i])
                                        : element(heldRe[i], heldIm[i], movingRe, movingIm);
      reC[i] = value.re;
      if constexpr (complexC) imC[i] = value.im;
    }
    reC += length;
    if constexpr (complexC) imC += length;
    moving = offsetBy<complexMoving>(moving, movingStride);
  }
}

// A row pass of runs of 2 or 4 in which one operand repeats its run in
// every row (held) and the other runs on unbroken (moving), `elements`
// elements of C: kPackedWidth at a time against the held run's pairs
// loaded once, then the last rows element by element. Real parts decide
// a packable comparison alone, so the relation stands for the kernel.
template <Relation relation, bool holdsB, std::ptrdiff_t length>
KELO_WALK_INLINE void applyPackedHeldRows(const double* moving, const double* held,
                                          mxLogical* __restrict c,
                                          std::ptrdiff_t elements) {
  constexpr int pairs = static_cast<int>(length / 2);
  PackedPair pattern[pairs];
  for (int j = 0; j < pairs; ++j) pattern[j] = packedPairAt(held + 2 * j);
  std::ptrdiff_t k = 0;
  for (; k + kPackedWidth <= elements; k += kPackedWidth)
    compareSixteenAgainstPattern<relation, holdsB, pairs>(moving + k, pattern, c + k);
  for (; k < elements; k += length)
    for (std::ptrdiff_t i = 0; i < length; ++i)
      c[k + i] = holdsB ? relationHolds<relation>(moving[k + i], held[i])
                        : relationHolds<relation>(held[i], moving[k + i]);
}

// The moving operand's offset of pass p in a tile of held rows: where it
// follows through the tile its offsets are not listed (ListFollowing::No)
// and each pass takes the next passElements values.
KELO_WALK_INLINE std::ptrdiff_t movingOffsetAt(std::ptrdiff_t passElements, bool follows,
                                               const std::ptrdiff_t* offsets,
                                               std::ptrdiff_t p) {
  return follows ? p * passElements : offsets[p];
}

// The tile's row passes where one operand repeats its run in every row
// (see applyRowsOfHeldRun): which operand moves and its row step chosen
// once for the tile.
template <bool holdsB, std::ptrdiff_t length, std::ptrdiff_t fixedRows,
          typename ElementFunction>
KELO_WALK_INLINE void applyTileOfHeldRows(const double* a, const double* b,
                                          double* __restrict c, const WalkLayout& layout,
                                          ElementFunction element) {
  const Tile& tile = layout.tile;
  const double* const moving = holdsB ? a : b;
  const double* const held = holdsB ? b : a;
  const std::ptrdiff_t* const movingTile = holdsB ? tile.offsetsA : tile.offsetsB;
  const std::ptrdiff_t* const heldTile = holdsB ? tile.offsetsB : tile.offsetsA;
  const std::ptrdiff_t movingStride = holdsB ? layout.row.strideA : layout.row.strideB;
  const bool movingFollows = holdsB ? tile.followsA : tile.followsB;
  // A constant where the rows are: the steps from pass to pass become
  // shifts and constant displacements instead of multiplications.
  const std::ptrdiff_t passElements = fixedRows != 0 ? length * fixedRows : tile.passElements;
  std::ptrdiff_t p = 0;
  if constexpr (fixedRows != 0) {
    // Two passes an iteration: a pass of unrolled rows is a few stores,
    // too short a loop for its speed not to hang on where its code falls.
    for (; p + 2 <= tile.passes; p += 2) {
      KELO_OPAQUE(p);
      const std::ptrdiff_t first = movingOffsetAt(passElements, movingFollows, movingTile, p);
      const std::ptrdiff_t second =
          movingOffsetAt(passElements, movingFollows, movingTile, p + 1);
      applyRowsOfHeldRun<holdsB, length, fixedRows>(moving + first, held + heldTile[p], c,
                                                    movingStride, layout.row.count, element);
      applyRowsOfHeldRun<holdsB, length, fixedRows>(moving + second, held + heldTile[p + 1],
                                                    c + passElements, movingStride,
                                                    layout.row.count, element);
      c += 2 * passElements;
    }
  }
  for (; p < tile.passes; ++p) {
    KELO_OPAQUE(p);
    const std::ptrdiff_t movingOffset =
        movingOffsetAt(passElements, movingFollows, movingTile, p);
    applyRowsOfHeldRun<holdsB, length, fixedRows>(moving + movingOffset,
                                                  held + heldTile[p], c, movingStride,
                                                  layout.row.count, element);
    c += passElements;
  }
}

// The tile's row passes where an operand or C is complex (see
// applyRowsOfHeldParts).
template <bool complexA, bool complexB, bool complexC, bool holdsB, std::ptrdiff_t length,
          typename ElementFunction>
KELO_WALK_INLINE void applyTileOfHeldParts(OperandCursor a, OperandCursor b,
                                           double* __restrict reC, double* __restrict imC,
                                           const WalkLayout& layout,
                                           ElementFunction element) {
  const Tile& tile = layout.tile;
  const OperandCursor moving = holdsB ? a : b;
  const OperandCursor held = holdsB ? b : a;
  const std::ptrdiff_t* const movingTile = holdsB ? tile.offsetsA : tile.offsetsB;
  const std::ptrdiff_t* const heldTile = holdsB ? tile.offsetsB : tile.offsetsA;
  const std::ptrdiff_t movingStride = holdsB ? layout.row.strideA : layout.row.strideB;
  const bool movingFollows = holdsB ? tile.followsA : tile.followsB;
  constexpr bool complexMoving = holdsB ? complexA : complexB;
  constexpr bool complexHeld = holdsB ? complexB : complexA;
  for (std::ptrdiff_t p = 0; p < tile.passes; ++p) {
    KELO_OPAQUE(p);
    applyRowsOfHeldParts<complexA, complexB, complexC, holdsB, length>(
        offsetBy<complexMoving>(moving,
                                movingOffsetAt(tile.passElements, movingFollows, movingTile, p)),
        offsetBy<complexHeld>(held, heldTile[p]), reC, imC, movingStride,
        layout.row.count, element);
    reC += tile.passElements;
    if constexpr (complexC) imC += tile.passElements;
  }
}

// Rows of 2 (one pair of doubles) unroll for the row counts of 2 up to
// kHeldRowsUnrolledMax.
template <bool holdsB, std::ptrdiff_t length, std::ptrdiff_t rows = 2,
          typename ElementFunction>
KELO_WALK_INLINE void applyTileOfHeldRowsByCount(const double* a, const double* b,
                                                 double* c, const WalkLayout& layout,
                                                 ElementFunction element) {
  if constexpr (length == 2 && rows <= kHeldRowsUnrolledMax) {
    if (layout.row.count == rows) {
      applyTileOfHeldRows<holdsB, length, rows>(a, b, c, layout, element);
      return;
    }
    applyTileOfHeldRowsByCount<holdsB, length, rows + 1>(a, b, c, layout, element);
  } else {
    applyTileOfHeldRows<holdsB, length, 0>(a, b, c, layout, element);
  }
}

// A tile of runs of 2 or 4 elements, kPackedWidth elements (several whole
// runs) at a time; the last runs, fewer than kPackedWidth elements, take
// one more pass that stores only theirs. imagA, imagB: that operand's
// imaginary plane is compared too (eq and ne of a complex operand).
template <Relation relation, bool moveA, bool moveB, std::ptrdiff_t length,
          bool followsA, bool followsB, bool imagA, bool imagB>
KELO_WALK_INLINE void packTileOfRuns(OperandCursor a, OperandCursor b,
                                     mxLogical* __restrict c, const Tile& tile) {
  constexpr std::ptrdiff_t runsPerPass = kPackedWidth / length;
  const PlanesAt planesA{a.realPos, imagA ? a.imagPos : nullptr};
  const PlanesAt planesB{b.realPos, imagB ? b.imagPos : nullptr};
  std::ptrdiff_t p = 0;
  for (; p + runsPerPass <= tile.passes; p += runsPerPass) {
    compareSixteenInTile<relation, moveA, moveB, length, followsA, followsB, imagA, imagB>(
        planesFrom<imagA>(planesA, followsA ? p * length : 0),
        planesFrom<imagB>(planesB, followsB ? p * length : 0), tile.offsetsA + p,
        tile.offsetsB + p, c);
    c += kPackedWidth;
  }
  if (p < tile.passes)
    compareSixteenInTile<relation, moveA, moveB, length, followsA, followsB, imagA, imagB>(
        planesFrom<imagA>(planesA, followsA ? p * length : 0),
        planesFrom<imagB>(planesB, followsB ? p * length : 0), tile.offsetsA + p,
        tile.offsetsB + p, c, tile.passes - p);
}

// The same, its follow flags made constants: one operand following, or
// neither (both following would be a longer run). Where imaginary planes
// are compared too, every run is looked up in the tables: one loop
// instead of three keeps the compile time in check.
template <Relation relation, bool moveA, bool moveB, std::ptrdiff_t length, bool imagA,
          bool imagB>
KELO_WALK_INLINE void applyPackedTileOfRuns(OperandCursor a, OperandCursor b,
                                            mxLogical* __restrict c, const Tile& tile) {
  if constexpr (imagA || imagB) {
    packTileOfRuns<relation, moveA, moveB, length, false, false, imagA, imagB>(a, b, c,
                                                                                tile);
  } else if (tile.followsA && !tile.followsB) {
    packTileOfRuns<relation, moveA, moveB, length, true, false, imagA, imagB>(a, b, c, tile);
  } else if (tile.followsB && !tile.followsA) {
    packTileOfRuns<relation, moveA, moveB, length, false, true, imagA, imagB>(a, b, c, tile);
  } else {
    packTileOfRuns<relation, moveA, moveB, length, false, false, imagA, imagB>(a, b, c,
                                                                                tile);
  }
}

}  // namespace kelo

#endif
