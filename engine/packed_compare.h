// Expansion engine: comparisons of several doubles at once, narrowed to
// bytes of exactly 0 or 1, for the walk's logical loops. SSE2 only, so
// every x86-64 processor runs them; elsewhere the scalar loops serve.
// Each packed comparison is the same IEEE comparison as the element
// function's (ordered for eq, gt, ge, lt, le; unordered-or-unequal for
// ne), so results are the same to the bit.
#ifndef KELO_PACKED_COMPARE_H
#define KELO_PACKED_COMPARE_H

#include <cstddef>

#include "boundary/host_boundary.h"
#include "engine/compiler_hints.h"
#include "engine/element_types.h"

#ifdef KELO_PACKED_SSE2
#include <emmintrin.h>

namespace kelo {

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
// pos on, a held one's value sixteen times.
template <Relation relation, bool moveA, bool moveB>
KELO_WALK_INLINE void compareSixteen(const double* reA, const double* reB,
                                     mxLogical* c) {
  __m128d m[8];
  for (int v = 0; v < 8; ++v)
    m[v] = compareMask<relation>(pairAt<moveA>(reA + (moveA ? 2 * v : 0)),
                                 pairAt<moveB>(reB + (moveB ? 2 * v : 0)));
  storeMasks(m, c);
}

// Sixteen elements of a tile of short runs of even length: 16 / length
// runs from run r on, each at its own offsets.
template <Relation relation, bool moveA, bool moveB, std::ptrdiff_t length>
KELO_WALK_INLINE void compareSixteenInTile(const double* reA, const double* reB,
                                           const std::ptrdiff_t* tileA,
                                           const std::ptrdiff_t* tileB,
                                           mxLogical* c) {
  static_assert(length == 2 || length == 4 || length == 8, "pairs per run");
  constexpr int pairs = static_cast<int>(length / 2);
  __m128d m[8];
  for (int j = 0; j < 8 / pairs; ++j)
    for (int h = 0; h < pairs; ++h)
      m[j * pairs + h] = compareMask<relation>(
          pairAt<moveA>(reA + tileA[j] + (moveA ? 2 * h : 0)),
          pairAt<moveB>(reB + tileB[j] + (moveB ? 2 * h : 0)));
  storeMasks(m, c);
}

}  // namespace kelo

#endif
#endif
