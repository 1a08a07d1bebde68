// Expansion engine, packed back-end for SSE2: comparisons of several
// doubles at once, narrowed to bytes of exactly 0 or 1, for the walk's
// logical strategies. SSE2 only, so every x86-64 processor runs them.
// The interface is that of packed_none.h. Each packed comparison is the same IEEE comparison as the element
// function's (ordered for eq, gt, ge, lt, le; unordered-or-unequal for
// ne), so results are the same to the bit.
#ifndef KELO_PACKED_SSE2_H
#define KELO_PACKED_SSE2_H

#include <cstddef>
#include <cstring>

#include "boundary/host_boundary.h"
#include "engine/compiler_hints.h"
#include "engine/element_types.h"
#include "engine/walk_cursors.h"
#include "engine/walk_tuning.h"

#include <emmintrin.h>

namespace kelo {

constexpr bool kPackedComparisons = true;

// Elements per packed comparison: sixteen results are one 16-byte store.
// A run of at least this many elements is compared that many at a time;
// a column against a row, this many rows at a time.
constexpr std::ptrdiff_t kPackedWidth = 16;

// A column against a row of kFixedLengthMax + 1 up to this many elements
// is compared kPackedWidth rows at a time, each lane's values found in a
// table built once per row pass; from kPackedWidth on, each run packs on
// its own.
constexpr std::ptrdiff_t kTabledColumnMax = kPackedWidth - 1;

// Runs that a tile of whole runs packs: lengths that divide kPackedWidth
// into whole runs, with one pair of doubles or two per run.
constexpr bool packsWholeRuns(std::ptrdiff_t length) {
  return length == 2 || length == 4;
}

// Two doubles in one register.
using PackedPair = __m128d;

// A held operand's value in both lanes.
KELO_WALK_INLINE PackedPair packedHeld(double value) { return _mm_set1_pd(value); }

template <Relation relation>
KELO_WALK_INLINE __m128d compareMask(__m128d a, __m128d b) {
  if constexpr (relation == Relation::Eq) return _mm_cmpeq_pd(a, b);
  if constexpr (relation == Relation::Ne) return _mm_cmpneq_pd(a, b);
  if constexpr (relation == Relation::Gt) return _mm_cmpgt_pd(a, b);
  if constexpr (relation == Relation::Ge) return _mm_cmpge_pd(a, b);
  if constexpr (relation == Relation::Lt) return _mm_cmplt_pd(a, b);
  return _mm_cmple_pd(a, b);
}

// Two neighbouring values of a moving operand, or its held value twice.
template <bool move>
KELO_WALK_INLINE __m128d pairAt(const double* pos) {
  if constexpr (move) return _mm_loadu_pd(pos);
  return _mm_set1_pd(*pos);
}

// Eight masks of two elements each to sixteen bytes of 0 or 1 at c: a
// mask's 64-bit lanes are two equal 32-bit halves, so saturating packs
// keep -1 and 0 through each narrowing.
KELO_WALK_INLINE void storeMasks(const __m128d* m, mxLogical* c) {
  const __m128i q0 = _mm_packs_epi32(_mm_castpd_si128(m[0]), _mm_castpd_si128(m[1]));
  const __m128i q1 = _mm_packs_epi32(_mm_castpd_si128(m[2]), _mm_castpd_si128(m[3]));
  const __m128i q2 = _mm_packs_epi32(_mm_castpd_si128(m[4]), _mm_castpd_si128(m[5]));
  const __m128i q3 = _mm_packs_epi32(_mm_castpd_si128(m[6]), _mm_castpd_si128(m[7]));
  const __m128i low = _mm_packs_epi32(q0, q1);
  const __m128i high = _mm_packs_epi32(q2, q3);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c),
                   _mm_and_si128(_mm_packs_epi16(low, high), _mm_set1_epi8(1)));
}

// Sixteen elements of one run: a moving operand's sixteen values from
// pos on, a held one's value (held, loaded once per run: the stores to C
// could otherwise make the compiler read it again for every pair).
template <Relation relation, bool moveA, bool moveB>
KELO_WALK_INLINE void compareSixteen(const double* reA, const double* reB,
                                     PackedPair heldA, PackedPair heldB, mxLogical* c) {
  __m128d m[8];
  for (int v = 0; v < 8; ++v)
    m[v] = compareMask<relation>(moveA ? _mm_loadu_pd(reA + 2 * v) : heldA,
                                 moveB ? _mm_loadu_pd(reB + 2 * v) : heldB);
  storeMasks(m, c);
}

// Sixteen elements of rows in which one operand (moving) runs on unbroken
// from row to row and the other repeats the same run of 2 * pairs values
// in every row (held, its pairs loaded once into pattern):
//   C[k] = moving[k] ? pattern[k mod (2 pairs)], k < 16 (A first where
//   movingIsA, else B first).
template <Relation relation, bool movingIsA, int pairs>
KELO_WALK_INLINE void compareSixteenAgainstPattern(const double* moving,
                                                   const PackedPair* pattern,
                                                   mxLogical* c) {
  __m128d m[8];
  for (int v = 0; v < 8; ++v) {
    const __m128d values = _mm_loadu_pd(moving + 2 * v);
    m[v] = movingIsA ? compareMask<relation>(values, pattern[v % pairs])
                     : compareMask<relation>(pattern[v % pairs], values);
  }
  storeMasks(m, c);
}

// A held run's values as pairs for compareSixteenAgainstPattern.
KELO_WALK_INLINE PackedPair packedPairAt(const double* pos) { return _mm_loadu_pd(pos); }

// The pairs of one operand's planes at an element: the real pair, and the
// imaginary pair where that plane is compared (+0 in both lanes where the
// operand has none). Eq asks both relations to hold, ne either.
template <Relation relation>
KELO_WALK_INLINE __m128d bothPartsMask(__m128d realMask, __m128d imagMask) {
  static_assert(relation == Relation::Eq || relation == Relation::Ne,
                "only equality reads imaginary parts");
  if constexpr (relation == Relation::Eq) return _mm_and_pd(realMask, imagMask);
  return _mm_or_pd(realMask, imagMask);
}

// Sixteen elements of one run in which both operands move, eq or ne of
// both planes (imagA, imagB: the operand is complex; a real one's
// imaginary parts count as +0).
template <Relation relation, bool imagA, bool imagB>
KELO_WALK_INLINE void compareSixteenBothParts(PlanesAt a, PlanesAt b, mxLogical* c) {
  __m128d m[8];
  for (int v = 0; v < 8; ++v)
    m[v] = bothPartsMask<relation>(
        compareMask<relation>(_mm_loadu_pd(a.re + 2 * v), _mm_loadu_pd(b.re + 2 * v)),
        compareMask<relation>(imagA ? _mm_loadu_pd(a.im + 2 * v) : _mm_setzero_pd(),
                              imagB ? _mm_loadu_pd(b.im + 2 * v) : _mm_setzero_pd()));
  storeMasks(m, c);
}

// Sixteen elements of a tile of short runs of even length: 16 / length
// runs from run r on, each at its own offsets. With `runs` below
// 16 / length (the tile's last runs), the runs past them repeat the last
// one and only runs * length bytes are stored.
// followsA: A's values lie in C's order through the tile, a.re at run r's
// (its offsets are not read); likewise followsB. imagA: A's imaginary
// plane compared too (a.im), likewise imagB; an operand without one
// counts as +0 there.
template <Relation relation, bool moveA, bool moveB, std::ptrdiff_t length,
          bool followsA, bool followsB, bool imagA, bool imagB>
KELO_WALK_INLINE void compareSixteenInTile(PlanesAt a, PlanesAt b,
                                           const std::ptrdiff_t* tileA,
                                           const std::ptrdiff_t* tileB,
                                           mxLogical* c,
                                           std::ptrdiff_t runs = 16 / length) {
  static_assert(length == 2 || length == 4, "whole runs per sixteen elements");
  constexpr int pairs = static_cast<int>(length / 2);
  constexpr int runsPerStore = 8 / pairs;
  __m128d m[8];
  for (int j = 0; j < runsPerStore; ++j) {
    const std::ptrdiff_t r = j < runs ? j : runs - 1;
    const std::ptrdiff_t runA = followsA ? r * length : tileA[r];
    const std::ptrdiff_t runB = followsB ? r * length : tileB[r];
    for (int h = 0; h < pairs; ++h) {
      const std::ptrdiff_t atA = runA + (moveA ? 2 * h : 0);
      const std::ptrdiff_t atB = runB + (moveB ? 2 * h : 0);
      __m128d mask = compareMask<relation>(pairAt<moveA>(a.re + atA), pairAt<moveB>(b.re + atB));
      if constexpr (imagA || imagB)
        mask = bothPartsMask<relation>(
            mask, compareMask<relation>(imagA ? pairAt<moveA>(a.im + atA) : _mm_setzero_pd(),
                                        imagB ? pairAt<moveB>(b.im + atB) : _mm_setzero_pd()));
      m[j * pairs + h] = mask;
    }
  }
  if (runs == runsPerStore) {
    storeMasks(m, c);
    return;
  }
  alignas(16) mxLogical bytes[16];
  storeMasks(m, bytes);
  std::memcpy(c, bytes, static_cast<std::size_t>(runs * length));
}

// Sixteen rows of a short run of `length` (2, 3 or 4) elements in which
// one operand (inner) moves along the run and is the same in every row,
// while the other (outer) holds one value per run and steps by one
// element from row to row (a column against a row):
//   C[r * length + i] = inner[i] ? outer[r]   for r < 16, i < length.
// innerPairs[j] holds inner's values at elements 2j and 2j + 1 of two
// rows, loaded once per row pass; the 16 * length results are 8 * length
// masks, every lane chosen at compile time.
template <Relation relation, bool innerIsA, std::ptrdiff_t length>
KELO_WALK_INLINE void compareSixteenRows(const PackedPair* innerPairs,
                                         const double* outer, mxLogical* c) {
  static_assert(length >= 2 && length <= 4, "short runs only");
  constexpr int pairs = static_cast<int>(8 * length);
  __m128d m[pairs];
KELO_UNROLL_FULLY
  for (int k = 0; k < pairs; ++k) {
    const int rowFirst = 2 * k / static_cast<int>(length);
    const int rowSecond = (2 * k + 1) / static_cast<int>(length);
    const __m128d outerPair = rowFirst == rowSecond
                                  ? _mm_set1_pd(outer[rowFirst])
                                  : _mm_loadu_pd(outer + rowFirst);
    const __m128d innerPair = innerPairs[k % length];
    m[k] = innerIsA ? compareMask<relation>(innerPair, outerPair)
                    : compareMask<relation>(outerPair, innerPair);
  }
KELO_UNROLL_FULLY
  for (int g = 0; g < static_cast<int>(length); ++g) storeMasks(m + 8 * g, c + 16 * g);
}

// The inner pairs of compareSixteenRows from the run's first element.
template <std::ptrdiff_t length>
KELO_WALK_INLINE void loadInnerPairs(const double* inner, PackedPair* innerPairs) {
  for (int j = 0; j < static_cast<int>(length); ++j)
    innerPairs[j] = _mm_setr_pd(inner[(2 * j) % length], inner[(2 * j + 1) % length]);
}

// The lanes of sixteen rows of a column against a row of `length` values
// (kFixedLengthMax < length <= kTabledColumnMax), the run's length known
// only at run time: pair k covers elements 2k and 2k + 1 of the sixteen
// rows, inner[k] holds the inner operand's values there and rowFirst[k],
// rowSecond[k] the rows whose outer values they meet.
// Lane pair k of sixteen rows holds C's elements 2k and 2k + 1: the
// column's elements innerFirst[k] and innerSecond[k] against the rows
// rowFirst[k] and rowSecond[k].
struct ColumnLanes {
  std::ptrdiff_t length;
  PackedPair inner[8 * kTabledColumnMax];
  unsigned char innerFirst[8 * kTabledColumnMax];
  unsigned char innerSecond[8 * kTabledColumnMax];
  unsigned char rowFirst[8 * kTabledColumnMax];
  unsigned char rowSecond[8 * kTabledColumnMax];
};

// The lanes' positions depend on the column's length alone: made once per
// walk, their divisions never repeated where the column moves.
KELO_WALK_INLINE void fillLanePositions(std::ptrdiff_t length, ColumnLanes& lanes) {
  lanes.length = length;
  for (std::ptrdiff_t k = 0; k < 8 * length; ++k) {
    lanes.innerFirst[k] = static_cast<unsigned char>((2 * k) % length);
    lanes.innerSecond[k] = static_cast<unsigned char>((2 * k + 1) % length);
    lanes.rowFirst[k] = static_cast<unsigned char>(2 * k / length);
    lanes.rowSecond[k] = static_cast<unsigned char>((2 * k + 1) / length);
  }
}

// The column's values in their lanes: 8 * length pairs, wherever it moves.
KELO_WALK_INLINE void fillColumnLanes(const double* inner, ColumnLanes& lanes) {
  for (std::ptrdiff_t k = 0; k < 8 * lanes.length; ++k)
    lanes.inner[k] = _mm_setr_pd(inner[lanes.innerFirst[k]], inner[lanes.innerSecond[k]]);
}

// Sixteen rows of a column against a row by the lanes' table:
//   C[r * length + i] = inner[i] ? outer[r]   for r < 16, i < length
// (inner first where innerIsA), length stores of sixteen bytes.
template <Relation relation, bool innerIsA>
KELO_WALK_INLINE void compareSixteenRowsByTable(const ColumnLanes& lanes,
                                                const double* outer, mxLogical* c) {
  for (std::ptrdiff_t g = 0; g < lanes.length; ++g) {
    __m128d m[8];
    for (int v = 0; v < 8; ++v) {
      const std::ptrdiff_t k = 8 * g + v;
      const __m128d outerPair =
          _mm_loadh_pd(_mm_load_sd(outer + lanes.rowFirst[k]), outer + lanes.rowSecond[k]);
      m[v] = innerIsA ? compareMask<relation>(lanes.inner[k], outerPair)
                      : compareMask<relation>(outerPair, lanes.inner[k]);
    }
    storeMasks(m, c + 16 * g);
  }
}

}  // namespace kelo

#endif
