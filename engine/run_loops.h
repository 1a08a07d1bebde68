// Expansion engine: the loops inside one block of C: the innermost loop
// over one run, the rows and sheets of runs, and the tile of short runs.
#ifndef KELO_RUN_LOOPS_H
#define KELO_RUN_LOOPS_H

#include <cstddef>
#include <type_traits>

#include "engine/compiler_hints.h"
#include "engine/element_types.h"
#include "engine/packed_compare.h"
#include "engine/run_layout.h"
#include "engine/walk_cursors.h"

namespace kelo {

KELO_WALK_INLINE void storeValue(double* re, double* im, ComplexParts value,
                                 bool complexC) {
  *re = value.re;
  if (complexC) *im = value.im;
}

KELO_WALK_INLINE void storeValue(mxLogical* pos, double*, bool value, bool) {
  *pos = static_cast<mxLogical>(value);
}

template <bool complexA, bool complexB>
KELO_WALK_INLINE void advanceBoth(OperandCursor& a, OperandCursor& b,
                                  std::ptrdiff_t strideA, std::ptrdiff_t strideB) {
  a.realPos += strideA;
  if constexpr (complexA) a.imagPos += strideA;
  b.realPos += strideB;
  if constexpr (complexB) b.imagPos += strideB;
}

// The cursor `offset` elements on; a real operand's imaginary position
// stays unset.
template <bool complex>
KELO_WALK_INLINE OperandCursor offsetBy(OperandCursor cursor, std::ptrdiff_t offset) {
  cursor.realPos += offset;
  if constexpr (complex) cursor.imagPos += offset;
  return cursor;
}

// C[k] = f(A[moveA * k], B[moveB * k]) for k in [0, runEnd - reC): a
// held operand is read once before the loop, a moving one advances by one
// element per element of C. C's planes never overlap A's or B's (C is
// created for the call), which lets the compiler vectorise the loop. A
// packable comparison takes sixteen elements at a time first.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyRun(const double* reA, const double* imA,
                               const double* reB, const double* imB,
                               ElementC* __restrict reC, double* __restrict imC,
                               const ElementC* runEnd, ElementFunction element) {
#ifdef KELO_PACKED_SSE2
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  if constexpr (relation != Relation::None) {
    const __m128d heldA = moveA ? _mm_setzero_pd() : _mm_set1_pd(*reA);
    const __m128d heldB = moveB ? _mm_setzero_pd() : _mm_set1_pd(*reB);
    while (runEnd - reC >= 16) {
      compareSixteen<relation, moveA, moveB>(reA, reB, heldA, heldB, reC);
      reC += 16;
      if constexpr (moveA) {
        reA += 16;
        if constexpr (complexA) imA += 16;
      }
      if constexpr (moveB) {
        reB += 16;
        if constexpr (complexB) imB += 16;
      }
    }
  }
#endif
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

// rowCount runs of `length` elements, the operands stepping by the row
// strides between runs; the compiler may vectorise across runs as well.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyRows(OperandCursor rowA, OperandCursor rowB,
                                ElementC* __restrict reC, double* __restrict imC,
                                std::ptrdiff_t length, const InnerRun& run,
                                ElementFunction element) {
  std::ptrdiff_t row = 0;
#ifdef KELO_PACKED_SSE2
  // A column against a row: sixteen rows at a time (see
  // compareSixteenRows), the rest below.
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  if constexpr (relation != Relation::None && fixedLength != 0 && moveA != moveB) {
    const std::ptrdiff_t innerStride = moveA ? run.rowStrideA : run.rowStrideB;
    const std::ptrdiff_t outerStride = moveA ? run.rowStrideB : run.rowStrideA;
    if (innerStride == 0 && outerStride == 1 && run.rowCount >= 16) {
      __m128d innerPairs[fixedLength];
      loadInnerPairs<fixedLength>(moveA ? rowA.realPos : rowB.realPos, innerPairs);
      const double* outer = moveA ? rowB.realPos : rowA.realPos;
      for (; row + 16 <= run.rowCount; row += 16) {
        compareSixteenRows<relation, moveA, fixedLength>(innerPairs, outer + row, reC);
        reC += 16 * fixedLength;
      }
      if constexpr (moveA) {
        rowB = offsetBy<complexB>(rowB, row);
      } else {
        rowA = offsetBy<complexA>(rowA, row);
      }
    }
  }
#endif
  KELO_NO_OVERLAP
  for (; row < run.rowCount; ++row) {
    // Runs of a fixed length are vectorised within, not across rows.
    if constexpr (fixedLength != 0) KELO_OPAQUE(row);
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

#ifdef KELO_PACKED_SSE2
// A tile of runs of 2 or 4 elements, sixteen elements (several whole
// runs) at a time; the last runs, fewer than sixteen elements, take one
// more pass that stores only theirs.
template <Relation relation, bool moveA, bool moveB, std::ptrdiff_t length,
          bool followsA, bool followsB>
KELO_WALK_INLINE void packTileOfRuns(OperandCursor a, OperandCursor b,
                                     mxLogical* __restrict c, const InnerRun& run) {
  constexpr std::ptrdiff_t runsPerPass = 16 / length;
  std::ptrdiff_t p = 0;
  for (; p + runsPerPass <= run.tilePasses; p += runsPerPass) {
    compareSixteenInTile<relation, moveA, moveB, length, followsA, followsB>(
        a.realPos + (followsA ? p * length : 0), b.realPos + (followsB ? p * length : 0),
        run.tileA + p, run.tileB + p, c);
    c += 16;
  }
  if (p < run.tilePasses)
    compareSixteenInTile<relation, moveA, moveB, length, followsA, followsB>(
        a.realPos + (followsA ? p * length : 0), b.realPos + (followsB ? p * length : 0),
        run.tileA + p, run.tileB + p, c, run.tilePasses - p);
}
#endif

// Where a tile's rows take applyRowsOfHeldRun: short runs of a fixed
// length in which both operands move, real operands and a real C, where
// the loop's own cost per row weighs most.
template <bool complexA, bool complexB, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, typename ElementC>
constexpr bool heldRowsServe() {
  return fixedLength != 0 && moveA && moveB && !complexA && !complexB &&
         std::is_same_v<ElementC, double>;
}

// The tile's row passes where one operand repeats its run in every row
// (see applyRowsOfHeldRun): which operand moves and its row step chosen
// once for the tile.
template <bool holdsB, std::ptrdiff_t length, std::ptrdiff_t fixedRows,
          typename ElementFunction>
KELO_WALK_INLINE void applyTileOfHeldRows(const double* a, const double* b,
                                          double* __restrict c, const InnerRun& run,
                                          ElementFunction element) {
  const double* const moving = holdsB ? a : b;
  const double* const held = holdsB ? b : a;
  const std::ptrdiff_t* const movingTile = holdsB ? run.tileA : run.tileB;
  const std::ptrdiff_t* const heldTile = holdsB ? run.tileB : run.tileA;
  const std::ptrdiff_t movingStride = holdsB ? run.rowStrideA : run.rowStrideB;
  const std::ptrdiff_t passElements = length * run.rowCount;
  // Where the moving operand runs on unbroken through the tile, its
  // offsets are not read: each pass takes the next passElements values.
  const bool movingFollows = holdsB ? run.tileFollowsA : run.tileFollowsB;
  for (std::ptrdiff_t p = 0; p < run.tilePasses; ++p) {
    KELO_OPAQUE(p);
    const std::ptrdiff_t movingOffset = movingFollows ? p * passElements : movingTile[p];
    applyRowsOfHeldRun<holdsB, length, fixedRows>(moving + movingOffset,
                                                  held + heldTile[p], c, movingStride,
                                                  run.rowCount, element);
    c += passElements;
  }
}

// Rows of 2 (one pair of doubles) unroll for the row counts of 2 to 4.
template <bool holdsB, std::ptrdiff_t length, typename ElementFunction>
KELO_WALK_INLINE void applyTileOfHeldRowsByCount(const double* a, const double* b,
                                                 double* c, const InnerRun& run,
                                                 ElementFunction element) {
  if constexpr (length == 2) {
    if (run.rowCount == 2) {
      applyTileOfHeldRows<holdsB, length, 2>(a, b, c, run, element);
      return;
    }
    if (run.rowCount == 3) {
      applyTileOfHeldRows<holdsB, length, 3>(a, b, c, run, element);
      return;
    }
    if (run.rowCount == 4) {
      applyTileOfHeldRows<holdsB, length, 4>(a, b, c, run, element);
      return;
    }
  }
  applyTileOfHeldRows<holdsB, length, 0>(a, b, c, run, element);
}

// The tilePasses row passes of one block, each at its offsets from the
// block's first element: no steps or counts per pass beyond one table
// entry each. A packable comparison on a tile of runs of 2 or 4 elements
// takes sixteen elements, several whole runs, at a time.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyTile(OperandCursor a, OperandCursor b,
                                ElementC* __restrict reC, double* __restrict imC,
                                std::ptrdiff_t length, const InnerRun& run,
                                ElementFunction element) {
#ifdef KELO_PACKED_SSE2
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  if constexpr (relation != Relation::None && packsWholeRuns(fixedLength)) {
    if (run.rowCount == 1) {
      if (run.tileFollowsA && !run.tileFollowsB) {
        packTileOfRuns<relation, moveA, moveB, fixedLength, true, false>(a, b, reC, run);
      } else if (run.tileFollowsB && !run.tileFollowsA) {
        packTileOfRuns<relation, moveA, moveB, fixedLength, false, true>(a, b, reC, run);
      } else {
        packTileOfRuns<relation, moveA, moveB, fixedLength, false, false>(a, b, reC, run);
      }
      return;
    }
  }
#endif
  if constexpr (heldRowsServe<complexA, complexB, moveA, moveB, fixedLength, ElementC>()) {
    if (run.rowCount > 1 && run.rowStrideB == 0) {
      applyTileOfHeldRowsByCount<true, fixedLength>(a.realPos, b.realPos, reC, run,
                                                    element);
      return;
    }
    if (run.rowCount > 1 && run.rowStrideA == 0) {
      applyTileOfHeldRowsByCount<false, fixedLength>(a.realPos, b.realPos, reC, run,
                                                     element);
      return;
    }
  }
  const std::ptrdiff_t passElements = length * run.rowCount;
  for (std::ptrdiff_t p = 0; p < run.tilePasses; ++p) {
    // Keeps the compiler from vectorising across passes (gathering each
    // operand lane by lane) instead of within them.
    KELO_OPAQUE(p);
    applyRows<complexA, complexB, complexC, moveA, moveB, fixedLength>(
        offsetBy<complexA>(a, run.tileA[p]), offsetBy<complexB>(b, run.tileB[p]),
        reC, imC, length, run, element);
    reC += passElements;
    if constexpr (complexC) imC += passElements;
  }
}

}  // namespace kelo

#endif
