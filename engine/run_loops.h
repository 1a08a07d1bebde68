// Expansion engine: the loops inside one row pass of C: the innermost loop
// over one run, and the rows that repeat it, element by element or packed
// as the strategy says (RowLoop).
#ifndef KELO_RUN_LOOPS_H
#define KELO_RUN_LOOPS_H

#include <cstddef>
#include <cstdint>

#include "engine/compiler_hints.h"
#include "engine/element_types.h"
#include "engine/packed_backend.h"
#include "engine/walk_layout.h"
#include "engine/walk_cursors.h"
#include "engine/walk_tuning.h"

namespace kelo {

// How a row pass's runs are written: element by element, each run
// kPackedWidth elements at a time (then element by element), or, for a
// column against a row, kPackedWidth rows at a time (comparisons) or with
// the column held in registers (arithmetic, both operands real or both
// complex).
enum class RowLoop { Elements, PackedRuns, PackedColumns, HeldColumns };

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

// One element of C from the operands' values at their positions (a held
// operand's values read once by the caller); a real operand's imaginary
// value is 0, which the element function ignores.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void applyElement(OperandCursor a, OperandCursor b, ElementC* reC,
                                   double* imC, ElementFunction element) {
  storeValue(reC, imC,
             element(*a.realPos, complexA ? *a.imagPos : 0.0, *b.realPos,
                     complexB ? *b.imagPos : 0.0),
             complexC);
}

// Test builds (KELO_RECORD_WALK_STRATEGY) count the runs written one
// plane at a time, so that a test sees that path taken where it expects.
#ifdef KELO_RECORD_WALK_STRATEGY
inline long runsByPlane = 0;
#endif
KELO_WALK_INLINE void recordRunByPlane() {
#ifdef KELO_RECORD_WALK_STRATEGY
  ++runsByPlane;
#endif
}

// Whether two planes lie within kPageOffsetNear bytes of each other's
// offset in a 4 KB page: a load from one after a store to the other at
// the same index is matched against that pending store by the address's
// low 12 bits, and waits on it.
KELO_WALK_INLINE bool samePageOffset(const void* x, const void* y) {
  const std::uintptr_t distance =
      (reinterpret_cast<std::uintptr_t>(x) - reinterpret_cast<std::uintptr_t>(y)) &
      static_cast<std::uintptr_t>(kPageBytes - 1);
  return distance < static_cast<std::uintptr_t>(kPageOffsetNear) ||
         distance > static_cast<std::uintptr_t>(kPageBytes - kPageOffsetNear);
}

// Whether a moving operand's plane lies at a page offset of one of C's:
// with SSE2's two-operand instructions the compiler reads an operand's
// values a second time for a complex C's second part, after the store of
// its first (complex times, each value used twice), and on such planes
// every one of those loads waits on that store. That made complex times
// 1.2 to 1.7 times the loop nest where one operand has C's shape and the
// host's planes start at one offset in their pages, as large arrays do.
template <bool complexA, bool complexB, bool moveA, bool moveB>
KELO_WALK_INLINE bool movingPlaneMeetsC(const double* reA, const double* imA,
                                        const double* reB, const double* imB,
                                        const double* reC, const double* imC) {
  const auto meetsC = [&](const double* plane) {
    return samePageOffset(plane, reC) || samePageOffset(plane, imC);
  };
  return (moveA && meetsC(reA)) || (moveA && complexA && meetsC(imA)) ||
         (moveB && meetsC(reB)) || (moveB && complexB && meetsC(imB));
}

// C[k] = f(A[moveA * k], B[moveB * k]) for k in [0, runEnd - reC): a
// held operand is read once before the loop, a moving one advances by one
// element per element of C. C's planes never overlap A's or B's (C is
// created for the call), which lets the compiler vectorise the loop.
// PackedRuns: a packable comparison takes kPackedWidth elements at a time
// first; so do eq and ne of a complex operand, both planes, where both
// operands move.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          RowLoop rows, typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyRun(const double* reA, const double* imA,
                               const double* reB, const double* imB,
                               ElementC* __restrict reC, double* __restrict imC,
                               const ElementC* runEnd, ElementFunction element) {
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  constexpr Relation bothParts = PackedBothPartsOf<ElementFunction>::value;
  if constexpr (rows == RowLoop::PackedRuns && kPackedComparisons &&
                relation == Relation::None && bothParts != Relation::None && moveA &&
                moveB) {
    while (runEnd - reC >= kPackedWidth) {
      compareSixteenBothParts<bothParts, complexA, complexB>(PlanesAt{reA, imA},
                                                             PlanesAt{reB, imB}, reC);
      reC += kPackedWidth;
      reA += kPackedWidth;
      if constexpr (complexA) imA += kPackedWidth;
      reB += kPackedWidth;
      if constexpr (complexB) imB += kPackedWidth;
    }
  }
  if constexpr (rows == RowLoop::PackedRuns && kPackedComparisons &&
                relation != Relation::None) {
    const PackedPair heldA = packedHeld(moveA ? 0.0 : *reA);
    const PackedPair heldB = packedHeld(moveB ? 0.0 : *reB);
    while (runEnd - reC >= kPackedWidth) {
      compareSixteen<relation, moveA, moveB>(reA, reB, heldA, heldB, reC);
      reC += kPackedWidth;
      if constexpr (moveA) {
        reA += kPackedWidth;
        if constexpr (complexA) imA += kPackedWidth;
      }
      if constexpr (moveB) {
        reB += kPackedWidth;
        if constexpr (complexB) imB += kPackedWidth;
      }
    }
  }
  const double heldReA = moveA ? 0.0 : *reA;
  const double heldImA = moveA || !complexA ? 0.0 : *imA;
  const double heldReB = moveB ? 0.0 : *reB;
  const double heldImB = moveB || !complexB ? 0.0 : *imB;
  // One index for every plane: one induction variable instead of six
  // pointers stepped, which brought complex products on long runs back
  // to the speed of the loop nest.
  const std::ptrdiff_t count = runEnd - reC;
  // The same elements one plane at a time, block by block, each part by
  // the same operations as both together: the same bits.
  if constexpr (complexC && moveA != moveB) {
    if (count >= kPlaneBlock && movingPlaneMeetsC<complexA, complexB, moveA, moveB>(
                                    reA, imA, reB, imB, reC, imC)) {
      recordRunByPlane();
      for (std::ptrdiff_t start = 0; start < count; start += kPlaneBlock) {
        const std::ptrdiff_t end = count - start < kPlaneBlock ? count : start + kPlaneBlock;
        KELO_NO_OVERLAP
        for (std::ptrdiff_t k = start; k < end; ++k)
          reC[k] = element(moveA ? reA[k] : heldReA,
                           !complexA ? 0.0 : moveA ? imA[k] : heldImA,
                           moveB ? reB[k] : heldReB,
                           !complexB ? 0.0 : moveB ? imB[k] : heldImB)
                       .re;
        KELO_NO_OVERLAP
        for (std::ptrdiff_t k = start; k < end; ++k)
          imC[k] = element(moveA ? reA[k] : heldReA,
                           !complexA ? 0.0 : moveA ? imA[k] : heldImA,
                           moveB ? reB[k] : heldReB,
                           !complexB ? 0.0 : moveB ? imB[k] : heldImB)
                       .im;
      }
      return;
    }
  }
  KELO_NO_OVERLAP
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const double valueReA = moveA ? reA[k] : heldReA;
    const double valueImA = !complexA ? 0.0 : moveA ? imA[k] : heldImA;
    const double valueReB = moveB ? reB[k] : heldReB;
    const double valueImB = !complexB ? 0.0 : moveB ? imB[k] : heldImB;
    storeValue(reC + k, complexC ? imC + k : imC,
               element(valueReA, valueImA, valueReB, valueImB), complexC);
  }
}

// A column against a row: kPackedWidth rows at a time while whole groups
// of them remain (see compareSixteenRows); returns the rows done.
template <bool moveA, std::ptrdiff_t length, typename ElementFunction>
KELO_WALK_INLINE std::ptrdiff_t applyPackedColumns(OperandCursor rowA,
                                                   OperandCursor rowB,
                                                   mxLogical* __restrict reC,
                                                   std::ptrdiff_t rowCount) {
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  PackedPair innerPairs[length];
  loadInnerPairs<length>(moveA ? rowA.realPos : rowB.realPos, innerPairs);
  const double* outer = moveA ? rowB.realPos : rowA.realPos;
  std::ptrdiff_t row = 0;
  for (; row + kPackedWidth <= rowCount; row += kPackedWidth) {
    compareSixteenRows<relation, moveA, length>(innerPairs, outer + row, reC);
    reC += kPackedWidth * length;
  }
  return row;
}

// A column against a row, both real or both complex: C's row r is
// f(column[i], outer[r]) (innerIsA; else f(outer[r], column[i])) for i in
// [0, length). The column is read once into registers and the outer
// operand steps by one element a row, so the compiler vectorises across
// rows, as it does for the loop nest written for the shape.
template <bool innerIsA, bool complexOperands, bool complexC, std::ptrdiff_t length,
          typename ElementFunction>
KELO_WALK_INLINE void applyHeldColumn(OperandCursor inner, OperandCursor outer,
                                      double* __restrict reC, double* __restrict imC,
                                      std::ptrdiff_t rowCount, ElementFunction element) {
  double columnRe[length];
  double columnIm[length];
  KELO_UNROLL_FULLY
  for (std::ptrdiff_t i = 0; i < length; ++i) {
    columnRe[i] = inner.realPos[i];
    columnIm[i] = complexOperands ? inner.imagPos[i] : 0.0;
  }
  KELO_NO_OVERLAP
  for (std::ptrdiff_t r = 0; r < rowCount; ++r) {
    const double valueRe = outer.realPos[r];
    const double valueIm = complexOperands ? outer.imagPos[r] : 0.0;
    KELO_UNROLL_FULLY
    for (std::ptrdiff_t i = 0; i < length; ++i) {
      const ComplexParts result =
          innerIsA ? element(columnRe[i], columnIm[i], valueRe, valueIm)
                   : element(valueRe, valueIm, columnRe[i], columnIm[i]);
      reC[r * length + i] = result.re;
      if constexpr (complexC) imC[r * length + i] = result.im;
    }
  }
}

// The row axis's count of runs of `length` elements, the operands stepping
// by the row strides between runs; the compiler may vectorise across runs
// as well.
template <bool complexA, bool complexB, bool complexC, bool moveA, bool moveB,
          std::ptrdiff_t fixedLength, RowLoop rows, typename ElementC,
          typename ElementFunction>
KELO_WALK_INLINE void applyRows(OperandCursor rowA, OperandCursor rowB,
                                ElementC* __restrict reC, double* __restrict imC,
                                std::ptrdiff_t length, const Axis& row,
                                ElementFunction element) {
  std::ptrdiff_t r = 0;
  constexpr Relation relation = PackedRelationOf<ElementFunction>::value;
  if constexpr (rows == RowLoop::HeldColumns) {
    static_assert(fixedLength != 0 && moveA != moveB && complexA == complexB,
                  "a held column is a fixed-length run, its operands both real or "
                  "both complex");
    applyHeldColumn<moveA, complexA, complexC, fixedLength>(moveA ? rowA : rowB,
                                                            moveA ? rowB : rowA, reC, imC,
                                                            row.count, element);
    return;
  }
  if constexpr (rows == RowLoop::PackedColumns && kPackedComparisons &&
                relation != Relation::None && fixedLength != 0 && moveA != moveB) {
    r = applyPackedColumns<moveA, fixedLength, ElementFunction>(rowA, rowB, reC,
                                                                row.count);
    reC += r * fixedLength;
    if constexpr (moveA) {
      rowB = offsetBy<complexB>(rowB, r);
    } else {
      rowA = offsetBy<complexA>(rowA, r);
    }
  }
  KELO_NO_OVERLAP
  for (; r < row.count; ++r) {
    // Runs of a fixed length are vectorised within, not across rows.
    if constexpr (fixedLength != 0) KELO_OPAQUE(r);
    ElementC* const runEnd = reC + length;
    applyRun<complexA, complexB, complexC, moveA, moveB, rows>(
        rowA.realPos, rowA.imagPos, rowB.realPos, rowB.imagPos, reC, imC,
        runEnd, element);
    reC = runEnd;
    if constexpr (complexC) imC += length;
    advanceBoth<complexA, complexB>(rowA, rowB, row.strideA, row.strideB);
  }
}

}  // namespace kelo

#endif
