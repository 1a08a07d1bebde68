// Benchmarks: the fair references, the loops a person would write for one
// shape knowing it in advance, to set the walk against:
//  - plain: the loop nest of the shape, its extents constants, one element
//    function per element;
//  - packed: comparisons only, doubles compared two at a time in SSE2
//    registers and narrowed to bytes, straight from the operands where
//    the shape has long runs, with a loop written for each shape whose
//    runs are short (S3 and S10: a column against a row; S8: pairs of A
//    against a table of B's pairs; S9, S11, S15 and S16: one operand's
//    values in a row against the other's pair, four or seven values, held
//    in registers; S17: A's run of four against one value of B per run);
//    built once for the baseline and once for SSE4.2;
//  - stream: the larger operand read once against a constant, for the
//    shapes whose traffic that operand dominates (a bound, not the same
//    values, so it is not checked).
#ifndef KELO_FAIR_LOOPS_H
#define KELO_FAIR_LOOPS_H

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "bench/bench_cases.h"
#include "bench/walk_runners.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELO_BENCH_PACKED 1
#endif

namespace kelobench {

// Rows of `length` values of A, each against one value of B.
template <long length, long rows, typename At>
inline __attribute__((always_inline)) void heldBRows(At& at) {
  for (long j = 0; j < rows; ++j)
    for (long i = 0; i < length; ++i) at(i + length * j, j);
}

// Calls at(indexA, indexB) for every element of C in storage order.
template <typename At>
inline __attribute__((always_inline)) void plainNest(const std::string& shape,
                                                     At&& at) {
  if (shape == "S1") {
    for (long j = 0; j < 1000; ++j)
      for (long i = 0; i < 1000; ++i) at(i, j);
  } else if (shape == "S2") {
    for (long j = 0; j < 1000; ++j)
      for (long i = 0; i < 1000; ++i) at(j, i);
  } else if (shape == "S3") {
    for (long j = 0; j < 300000; ++j)
      for (long i = 0; i < 3; ++i) at(i, j);
  } else if (shape == "S4") {
    for (long j = 0; j < 3; ++j)
      for (long i = 0; i < 300000; ++i) at(i, j);
  } else if (shape == "S5") {
    for (long j = 0; j < 1000; ++j)
      for (long i = 0; i < 1000; ++i) at(i + 1000 * j, j);
  } else if (shape == "S6") {
    for (long j = 0; j < 1000; ++j)
      for (long i = 0; i < 1000; ++i) at(i + 1000 * j, i);
  } else if (shape == "S7") {
    for (long k = 0; k < 100; ++k)
      for (long j = 0; j < 100; ++j)
        for (long i = 0; i < 100; ++i) at(i + 100 * (j + 100 * k), j);
  } else if (shape == "S8") {
    for (long i5 = 0; i5 < 7; ++i5)
      for (long i4 = 0; i4 < 6; ++i4)
        for (long i3 = 0; i3 < 5; ++i3)
          for (long i2 = 0; i2 < 4; ++i2)
            for (long i1 = 0; i1 < 3; ++i1)
              for (long i0 = 0; i0 < 2; ++i0)
                at(i0 + 2 * (i1 + 3 * (i2 + 4 * (i3 + 5 * (i4 + 6 * i5)))),
                   i0 + 2 * (i2 + 4 * i4));
  } else if (shape == "S9") {
    for (long j = 0; j < 100000; ++j)
      for (long i = 0; i < 2; ++i) at(i + 2 * j, i);
  } else if (shape == "S10") {
    for (long j = 0; j < 200000; ++j)
      for (long i = 0; i < 7; ++i) at(j, i);
  } else if (shape == "S11") {
    for (long i3 = 0; i3 < 500; ++i3)
      for (long i2 = 0; i2 < 64; ++i2)
        for (long i1 = 0; i1 < 8; ++i1)
          for (long i0 = 0; i0 < 4; ++i0) at(i0 + 4 * (i1 + 8 * i3), i0 + 4 * i2);
  } else if (shape == "S12") {
    heldBRows<17, 60000>(at);
  } else if (shape == "S13") {
    heldBRows<50, 20000>(at);
  } else if (shape == "S14") {
    heldBRows<513, 2000>(at);
  } else if (shape == "S15") {
    long k = 0;
    for (long i7 = 0; i7 < 4; ++i7)
      for (long i6 = 0; i6 < 4; ++i6)
        for (long i5 = 0; i5 < 4; ++i5)
          for (long i4 = 0; i4 < 4; ++i4)
            for (long i3 = 0; i3 < 4; ++i3)
              for (long i2 = 0; i2 < 4; ++i2)
                for (long i1 = 0; i1 < 4; ++i1)
                  for (long i0 = 0; i0 < 4; ++i0)
                    at(k++, i0 + 4 * (i2 + 4 * (i4 + 4 * i6)));
  } else if (shape == "S16") {
    for (long j = 0; j < 200000; ++j)
      for (long i = 0; i < 7; ++i) at(i, i + 7 * j);
  } else if (shape == "S17") {
    for (long i7 = 0; i7 < 4; ++i7)
      for (long i6 = 0; i6 < 4; ++i6)
        for (long i5 = 0; i5 < 4; ++i5)
          for (long i4 = 0; i4 < 4; ++i4)
            for (long i3 = 0; i3 < 4; ++i3)
              for (long i2 = 0; i2 < 4; ++i2)
                for (long i1 = 0; i1 < 4; ++i1)
                  for (long i0 = 0; i0 < 4; ++i0)
                    at(i0 + 4 * (i2 + 4 * (i4 + 4 * i6)),
                       i1 + 4 * (i3 + 4 * (i5 + 4 * i7)));
  }
}

// The plain loop nest for one operator and case. The planes are local
// and C's marked as not overlapping the operands (C is created for the
// call), as the walk's are, so that the compiler may vectorise it alike.
template <typename Kernel, kelo::ComplexityCase cc, bool logical>
std::function<void()> plainRunner(const Shape* shape, WalkPlanes p) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = !logical && cc != kelo::ComplexityCase::RealReal;
  using ElementC = std::conditional_t<logical, mxLogical, double>;
  const std::string name = shape->name;
  return [name, p] {
    const auto element = elementOf<Kernel, cc>();
    const double* const reA = p.reA;
    const double* const imA = p.imA;
    const double* const reB = p.reB;
    const double* const imB = p.imB;
    ElementC* __restrict const reC = static_cast<ElementC*>(p.reC);
    double* __restrict const imC = p.imC;
    long k = 0;
    // Inlined into every nest, as a loop written for the shape would be.
    plainNest(name, [&](long ia, long ib) __attribute__((always_inline)) {
      const auto v = element(reA[ia], complexA ? imA[ia] : 0.0, reB[ib],
                             complexB ? imB[ib] : 0.0);
      if constexpr (logical) {
        reC[k] = v;
      } else {
        reC[k] = v.re;
        if constexpr (complexC) imC[k] = v.im;
      }
      ++k;
    });
  };
}

// Calls row(offsetA, offsetB, length, moveA, moveB) for every row of C of
// the shapes with long runs; false for the shapes with short ones.
template <typename Row>
inline bool rowNest(const std::string& shape, Row&& row) {
  if (shape == "S1") {
    for (long j = 0; j < 1000; ++j) row(0, j, 1000, true, false);
  } else if (shape == "S2") {
    for (long j = 0; j < 1000; ++j) row(j, 0, 1000, false, true);
  } else if (shape == "S4") {
    for (long j = 0; j < 3; ++j) row(0, j, 300000, true, false);
  } else if (shape == "S5") {
    for (long j = 0; j < 1000; ++j) row(1000 * j, j, 1000, true, false);
  } else if (shape == "S6") {
    for (long j = 0; j < 1000; ++j) row(1000 * j, 0, 1000, true, true);
  } else if (shape == "S7") {
    for (long k = 0; k < 100; ++k)
      for (long j = 0; j < 100; ++j) row(100 * (j + 100 * k), j, 100, true, false);
  } else if (shape == "S12") {
    for (long j = 0; j < 60000; ++j) row(17 * j, j, 17, true, false);
  } else if (shape == "S13") {
    for (long j = 0; j < 20000; ++j) row(50 * j, j, 50, true, false);
  } else if (shape == "S14") {
    for (long j = 0; j < 2000; ++j) row(513 * j, j, 513, true, false);
  } else {
    return false;
  }
  return true;
}

#ifdef KELO_BENCH_PACKED
enum class PackedOp { Gt, Eq };

template <PackedOp op>
inline __attribute__((always_inline)) __m128d packedMask(__m128d a, __m128d b) {
  if constexpr (op == PackedOp::Gt) return _mm_cmpgt_pd(a, b);
  return _mm_cmpeq_pd(a, b);
}

// Sixteen comparisons narrowed to sixteen bytes of 0 or 1: each 64-bit
// mask is two equal 32-bit halves, so saturating packs keep -1 and 0.
// A held operand's value comes in a register (heldA, heldB), read once
// per row.
template <PackedOp op>
inline __attribute__((always_inline)) void packed16(const double* a, bool moveA,
                                                    __m128d heldA, const double* b,
                                                    bool moveB, __m128d heldB,
                                                    mxLogical* c) {
  __m128i quads[4];
  for (int w = 0; w < 4; ++w) {
    __m128d m[2];
    for (int v = 0; v < 2; ++v) {
      const int at = 4 * w + 2 * v;
      const __m128d x = moveA ? _mm_loadu_pd(a + at) : heldA;
      const __m128d y = moveB ? _mm_loadu_pd(b + at) : heldB;
      m[v] = packedMask<op>(x, y);
    }
    quads[w] = _mm_packs_epi32(_mm_castpd_si128(m[0]), _mm_castpd_si128(m[1]));
  }
  const __m128i low = _mm_packs_epi32(quads[0], quads[1]);
  const __m128i high = _mm_packs_epi32(quads[2], quads[3]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c),
                   _mm_and_si128(_mm_packs_epi16(low, high), _mm_set1_epi8(1)));
}

// Eight masks of two lanes narrowed to sixteen bytes of 0 or 1 (see
// packed16).
inline __attribute__((always_inline)) void storeSixteen(const __m128d* m,
                                                        mxLogical* c) {
  const __m128i low = _mm_packs_epi32(
      _mm_packs_epi32(_mm_castpd_si128(m[0]), _mm_castpd_si128(m[1])),
      _mm_packs_epi32(_mm_castpd_si128(m[2]), _mm_castpd_si128(m[3])));
  const __m128i high = _mm_packs_epi32(
      _mm_packs_epi32(_mm_castpd_si128(m[4]), _mm_castpd_si128(m[5])),
      _mm_packs_epi32(_mm_castpd_si128(m[6]), _mm_castpd_si128(m[7])));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(c),
                   _mm_and_si128(_mm_packs_epi16(low, high), _mm_set1_epi8(1)));
}

// One run: n comparisons, a moving operand stepping by one element.
template <PackedOp op>
inline __attribute__((always_inline)) void packedRow(const double* a, bool moveA,
                                                     const double* b, bool moveB,
                                                     mxLogical* c, long n) {
  long k = 0;
  const __m128d heldA = _mm_set1_pd(*a), heldB = _mm_set1_pd(*b);
  for (; k + 16 <= n; k += 16)
    packed16<op>(a + (moveA ? k : 0), moveA, heldA, b + (moveB ? k : 0), moveB, heldB,
                 c + k);
  const double* const restA = a + (moveA ? k : 0);
  const double* const restB = b + (moveB ? k : 0);
  for (long t = 0; t < n - k; ++t) {
    const double x = restA[moveA ? t : 0], y = restB[moveB ? t : 0];
    c[k + t] = op == PackedOp::Gt ? x > y : x == y;
  }
}

// S3: the three values of A against each value of B, sixteen columns
// (48 elements, three stores) per pass. Two columns take three masks:
// (A0,A1) against (Bj,Bj), (A2,A0) against (Bj,Bj+1), (A1,A2) against
// (Bj+1,Bj+1).
template <PackedOp op>
inline __attribute__((always_inline)) void packedS3(const double* a, const double* b,
                                                    mxLogical* c) {
  const __m128d a01 = _mm_setr_pd(a[0], a[1]);
  const __m128d a20 = _mm_setr_pd(a[2], a[0]);
  const __m128d a12 = _mm_setr_pd(a[1], a[2]);
  for (long j = 0; j < 300000; j += 16, c += 48) {
    __m128d m[24];
    for (int q = 0; q < 8; ++q) {
      const double* const bj = b + j + 2 * q;
      m[3 * q] = packedMask<op>(a01, _mm_set1_pd(bj[0]));
      m[3 * q + 1] = packedMask<op>(a20, _mm_loadu_pd(bj));
      m[3 * q + 2] = packedMask<op>(a12, _mm_set1_pd(bj[1]));
    }
    for (int g = 0; g < 3; ++g) storeSixteen(m + 8 * g, c + 16 * g);
  }
}

// S8: A holds every element of C, so C is A pair by pair against the
// pair of B that each (i1, i2, i3, i4) selects; the 360 pair offsets of
// B repeat for each i5 and come from a table built once.
struct S8PairTable {
  int offsetB[360];
};
inline const S8PairTable& s8PairTable() {
  static const S8PairTable table = [] {
    S8PairTable t{};
    for (int q = 0; q < 360; ++q) t.offsetB[q] = 2 * ((q / 3) % 4 + 4 * (q / 60));
    return t;
  }();
  return table;
}

template <PackedOp op>
inline __attribute__((always_inline)) void packedS8(const double* a, const double* b,
                                                    const int* offsetB, mxLogical* c) {
  for (int i5 = 0; i5 < 7; ++i5) {
    for (int q = 0; q < 360; q += 8, a += 16, c += 16) {
      __m128d m[8];
      for (int t = 0; t < 8; ++t)
        m[t] = packedMask<op>(_mm_loadu_pd(a + 2 * t), _mm_loadu_pd(b + offsetB[q + t]));
      storeSixteen(m, c);
    }
  }
}

// S9: A pair by pair against B's one pair.
template <PackedOp op>
inline __attribute__((always_inline)) void packedS9(const double* a, const double* b,
                                                    mxLogical* c) {
  const __m128d b01 = _mm_loadu_pd(b);
  for (long j = 0; j < 100000; j += 8, a += 16, c += 16) {
    __m128d m[8];
    for (int t = 0; t < 8; ++t) m[t] = packedMask<op>(_mm_loadu_pd(a + 2 * t), b01);
    storeSixteen(m, c);
  }
}

// S10, C[i + 7 j] = A[j] op B[i]: sixteen values of A against B's column
// (112 elements, seven stores) per pass. Over two columns B's pairs come
// back, so its seven pairs are set up once; each pair of A is one value
// twice, or two neighbours where a pair crosses into the next column.
template <PackedOp op>
inline __attribute__((always_inline)) void packedS10(const double* a, const double* b,
                                                     mxLogical* c) {
  constexpr int length = 7;
  __m128d columnPairs[length];
  for (int q = 0; q < length; ++q)
    columnPairs[q] = _mm_setr_pd(b[2 * q % length], b[(2 * q + 1) % length]);
  for (long j = 0; j < 200000; j += 16, c += 16 * length) {
    __m128d m[8 * length];
#pragma GCC unroll 56
    for (int p = 0; p < 8 * length; ++p) {
      const int column = 2 * p / length, next = (2 * p + 1) / length;
      const __m128d rowPair = column == next ? _mm_set1_pd(a[j + column])
                                             : _mm_loadu_pd(a + j + column);
      m[p] = packedMask<op>(rowPair, columnPairs[p % length]);
    }
    for (int g = 0; g < length; ++g) storeSixteen(m + 8 * g, c + 16 * g);
  }
}

// S16, C[i + 7 j] = A[i] op B[i + 7 j]: B straight from memory against
// A's seven pairs, which come back every two runs, set up once.
template <PackedOp op>
inline __attribute__((always_inline)) void packedS16(const double* a, const double* b,
                                                     mxLogical* c) {
  constexpr int length = 7;
  __m128d runPairs[length];
  for (int q = 0; q < length; ++q)
    runPairs[q] = _mm_setr_pd(a[2 * q % length], a[(2 * q + 1) % length]);
  for (long j = 0; j < 200000; j += 16, b += 16 * length, c += 16 * length) {
    __m128d m[8 * length];
#pragma GCC unroll 56
    for (int p = 0; p < 8 * length; ++p)
      m[p] = packedMask<op>(runPairs[p % length], _mm_loadu_pd(b + 2 * p));
    for (int g = 0; g < length; ++g) storeSixteen(m + 8 * g, c + 16 * g);
  }
}

// S11, C[i0 + 4 i1 + 32 i2 + 2048 i3] = A[i0 + 4 i1 + 32 i3] op
// B[i0 + 4 i2]: for each (i3, i2), 32 values of A in a row against B's
// four values, held in two registers.
template <PackedOp op>
inline __attribute__((always_inline)) void packedS11(const double* a, const double* b,
                                                     mxLogical* c) {
  for (long i3 = 0; i3 < 500; ++i3, a += 32) {
    for (long i2 = 0; i2 < 64; ++i2) {
      const __m128d b01 = _mm_loadu_pd(b + 4 * i2);
      const __m128d b23 = _mm_loadu_pd(b + 4 * i2 + 2);
      for (int half = 0; half < 2; ++half, c += 16) {
        __m128d m[8];
        for (int t = 0; t < 8; ++t)
          m[t] = packedMask<op>(_mm_loadu_pd(a + 16 * half + 2 * t), t % 2 ? b23 : b01);
        storeSixteen(m, c);
      }
    }
  }
}

// S15: A holds every element of C; each sixteen (i0, i1) meet the four
// values of B that (i2, i4, i6) select.
template <PackedOp op>
inline __attribute__((always_inline)) void packedS15(const double* a, const double* b,
                                                     mxLogical* c) {
  for (long i7 = 0; i7 < 4; ++i7)
    for (long i6 = 0; i6 < 4; ++i6)
      for (long i5 = 0; i5 < 4; ++i5)
        for (long i4 = 0; i4 < 4; ++i4)
          for (long i3 = 0; i3 < 4; ++i3)
            for (long i2 = 0; i2 < 4; ++i2, a += 16, c += 16) {
              const double* const run = b + 4 * (i2 + 4 * (i4 + 4 * i6));
              const __m128d b01 = _mm_loadu_pd(run);
              const __m128d b23 = _mm_loadu_pd(run + 2);
              __m128d m[8];
              for (int t = 0; t < 8; ++t)
                m[t] = packedMask<op>(_mm_loadu_pd(a + 2 * t), t % 2 ? b23 : b01);
              storeSixteen(m, c);
            }
}

// S17: each sixteen (i0, i1) are A's four values that (i2, i4, i6)
// select, in two registers, against each of the four values of B that
// (i3, i5, i7) select, one per run of four.
template <PackedOp op>
inline __attribute__((always_inline)) void packedS17(const double* a, const double* b,
                                                     mxLogical* c) {
  for (long i7 = 0; i7 < 4; ++i7)
    for (long i6 = 0; i6 < 4; ++i6)
      for (long i5 = 0; i5 < 4; ++i5)
        for (long i4 = 0; i4 < 4; ++i4)
          for (long i3 = 0; i3 < 4; ++i3)
            for (long i2 = 0; i2 < 4; ++i2, c += 16) {
              const double* const runA = a + 4 * (i2 + 4 * (i4 + 4 * i6));
              const double* const valuesB = b + 4 * (i3 + 4 * (i5 + 4 * i7));
              const __m128d a01 = _mm_loadu_pd(runA);
              const __m128d a23 = _mm_loadu_pd(runA + 2);
              __m128d m[8];
              for (int i1 = 0; i1 < 4; ++i1) {
                const __m128d held = _mm_set1_pd(valuesB[i1]);
                m[2 * i1] = packedMask<op>(a01, held);
                m[2 * i1 + 1] = packedMask<op>(a23, held);
              }
              storeSixteen(m, c);
            }
}

// The packed reference body, built once per instruction set below: rows
// straight from the operands for the shapes with long runs, the loops of
// S3 and S8 for the two with short ones.
#define KELO_BENCH_PACKED_BODY(opName)                                        \
  mxLogical* c = static_cast<mxLogical*>(p.reC);                            \
  const bool rows = rowNest(name, [&](long ia, long ib, long n, bool ma,      \
                                      bool mb) {                              \
    packedRow<opName>(p.reA + ia, ma, p.reB + ib, mb, c, n);                  \
    c += n;                                                                   \
  });                                                                         \
  if (rows) return;                                                           \
  if (name == "S3") packedS3<opName>(p.reA, p.reB, c);                        \
  if (name == "S8") packedS8<opName>(p.reA, p.reB, offsetB, c);               \
  if (name == "S9") packedS9<opName>(p.reA, p.reB, c);                        \
  if (name == "S10") packedS10<opName>(p.reA, p.reB, c);                      \
  if (name == "S11") packedS11<opName>(p.reA, p.reB, c);                      \
  if (name == "S15") packedS15<opName>(p.reA, p.reB, c);                      \
  if (name == "S16") packedS16<opName>(p.reA, p.reB, c);                      \
  if (name == "S17") packedS17<opName>(p.reA, p.reB, c);

template <PackedOp op>
void packedBaseline(const std::string& name, WalkPlanes p, const int* offsetB) {
  KELO_BENCH_PACKED_BODY(op)
}

template <PackedOp op>
__attribute__((target("sse4.2"))) void packedSse42(const std::string& name,
                                                   WalkPlanes p, const int* offsetB) {
  KELO_BENCH_PACKED_BODY(op)
}
#undef KELO_BENCH_PACKED_BODY
#endif

// The shapes with a packed loop of their own (the others take rowNest).
inline bool packedLoopWritten(const std::string& shape) {
  return shape == "S3" || shape == "S8" || shape == "S9" || shape == "S10" ||
         shape == "S11" || shape == "S15" || shape == "S16" || shape == "S17";
}

// A packed reference for gt (real parts only, so every case) and for eq
// with real operands; empty where none applies.
inline std::function<void()> packedRunner(const Shape* shape,
                                          const OperatorCase& oc, bool sse42,
                                          WalkPlanes p) {
#ifdef KELO_BENCH_PACKED
  const std::string name = shape->name;
  const std::string op = oc.op;
  const int* const t = s8PairTable().offsetB;
  if (!packedLoopWritten(name) && !rowNest(name, [](long, long, long, bool, bool) {}))
    return {};
  if (op == "gt")
    return sse42 ? std::function<void()>([name, p, t] { packedSse42<PackedOp::Gt>(name, p, t); })
                 : std::function<void()>([name, p, t] { packedBaseline<PackedOp::Gt>(name, p, t); });
  if (op == "eq" && !oc.complexA && !oc.complexB)
    return sse42 ? std::function<void()>([name, p, t] { packedSse42<PackedOp::Eq>(name, p, t); })
                 : std::function<void()>([name, p, t] { packedBaseline<PackedOp::Eq>(name, p, t); });
#else
  (void)shape, (void)oc, (void)sse42, (void)p;
#endif
  return {};
}

// The shapes whose larger operand holds every element of C and streams
// from memory (8 MB and more): its reading bounds any loop.
inline bool streamingDominates(const Shape& shape) {
  const std::string name = shape.name;
  return name == "S5" || name == "S6" || name == "S7" || name == "S12" ||
         name == "S13" || name == "S14";
}

// Streams A (every element of C) against B's first element.
template <typename Kernel, kelo::ComplexityCase cc, bool logical>
std::function<void()> streamRunner(size_t count, WalkPlanes p) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = !logical && cc != kelo::ComplexityCase::RealReal;
  return [count, p] {
    const auto element = elementOf<Kernel, cc>();
    const double reB = p.reB[0];
    const double imB = complexB ? p.imB[0] : 0.0;
    KELO_NO_OVERLAP
    for (size_t k = 0; k < count; ++k) {
      const auto v = element(p.reA[k], complexA ? p.imA[k] : 0.0, reB, imB);
      if constexpr (logical) {
        static_cast<mxLogical*>(p.reC)[k] = v;
      } else {
        static_cast<double*>(p.reC)[k] = v.re;
        if constexpr (complexC) p.imC[k] = v.im;
      }
    }
  };
}

template <typename Kernel, bool logical>
std::function<void()> fairFor(Runner runner, const OperatorCase& oc,
                              const Shape* shape, size_t count, WalkPlanes p) {
  using kelo::ComplexityCase;
#define KELO_BENCH_FAIR(cc)                                              \
  return runner == Runner::Plain ? plainRunner<Kernel, cc, logical>(shape, p) \
                                 : streamRunner<Kernel, cc, logical>(count, p)
  if (!oc.complexA && !oc.complexB) KELO_BENCH_FAIR(ComplexityCase::RealReal);
  if (oc.complexA && oc.complexB) KELO_BENCH_FAIR(ComplexityCase::ComplexComplex);
  if constexpr (measuredWithOneComplex<Kernel>()) {
    if (!oc.complexA) KELO_BENCH_FAIR(ComplexityCase::RealComplex);
    KELO_BENCH_FAIR(ComplexityCase::ComplexReal);
  }
  return {};
#undef KELO_BENCH_FAIR
}

// A fair reference for one operator case; empty where it does not apply.
inline std::function<void()> makeFairRunner(Runner runner,
                                            const OperatorCase& oc,
                                            const Shape* shape, WalkPlanes p) {
  if (runner == Runner::PackedBaseline || runner == Runner::PackedSse42)
    return packedRunner(shape, oc, runner == Runner::PackedSse42, p);
  if (runner == Runner::Stream && !streamingDominates(*shape)) return {};
  const size_t count = elementCount(resultDims(*shape));
  const std::string op = oc.op;
  if (op == "plus") return fairFor<kelo::PlusKernel, false>(runner, oc, shape, count, p);
  if (op == "times") return fairFor<kelo::TimesKernel, false>(runner, oc, shape, count, p);
  if (op == "rdivide") return fairFor<kelo::RdivideKernel, false>(runner, oc, shape, count, p);
  if (op == "gt") return fairFor<kelo::GtKernel, true>(runner, oc, shape, count, p);
  if (op == "eq") return fairFor<kelo::EqKernel, true>(runner, oc, shape, count, p);
  return {};
}

}  // namespace kelobench

#endif
