// Benchmarks: the fair references, the loops a person would write for one
// shape knowing it in advance, to set the walk against:
//  - plain: the loop nest of the shape, its extents constants, one element
//    function per element;
//  - packed: comparisons only, doubles compared two at a time in SSE2
//    registers and narrowed to bytes, straight from the operands where
//    the shape has long runs, with the loops written for S3 (a column
//    against a row) and S8 (pairs of A against a table of B's pairs)
//    where its runs are short; built once for the baseline and once for
//    SSE4.2;
//  - stream: the larger operand read once against a constant, for the
//    shapes whose traffic that operand dominates (a bound, not the same
//    values, so it is checked against its own scalar loop instead).
#ifndef KELO_FAIR_LOOPS_H
#define KELO_FAIR_LOOPS_H

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "bench/bench_cases.h"
#include "bench/walk_runners.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KELO_BENCH_PACKED 1
#endif

namespace kelobench {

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
  }
}

// The plain loop nest for one operator and case.
template <typename Kernel, kelo::ComplexityCase cc, bool logical>
std::function<void()> plainRunner(const Shape* shape, WalkPlanes p) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = !logical && cc != kelo::ComplexityCase::RealReal;
  const std::string name = shape->name;
  return [name, p] {
    const auto element = elementOf<Kernel, cc>();
    long k = 0;
    if constexpr (logical) {
      mxLogical* c = static_cast<mxLogical*>(p.reC);
      plainNest(name, [&](long ia, long ib) {
        c[k++] = element(p.reA[ia], complexA ? p.imA[ia] : 0.0, p.reB[ib],
                         complexB ? p.imB[ib] : 0.0);
      });
    } else {
      double* re = static_cast<double*>(p.reC);
      plainNest(name, [&](long ia, long ib) {
        const kelo::ComplexParts v = element(
            p.reA[ia], complexA ? p.imA[ia] : 0.0, p.reB[ib],
            complexB ? p.imB[ib] : 0.0);
        re[k] = v.re;
        if constexpr (complexC) p.imC[k] = v.im;
        ++k;
      });
    }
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
    for (int g = 0; g < 3; ++g) {
      const __m128d* const w = m + 8 * g;
      const __m128i low = _mm_packs_epi32(
          _mm_packs_epi32(_mm_castpd_si128(w[0]), _mm_castpd_si128(w[1])),
          _mm_packs_epi32(_mm_castpd_si128(w[2]), _mm_castpd_si128(w[3])));
      const __m128i high = _mm_packs_epi32(
          _mm_packs_epi32(_mm_castpd_si128(w[4]), _mm_castpd_si128(w[5])),
          _mm_packs_epi32(_mm_castpd_si128(w[6]), _mm_castpd_si128(w[7])));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(c + 16 * g),
                       _mm_and_si128(_mm_packs_epi16(low, high), _mm_set1_epi8(1)));
    }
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
      const __m128i low = _mm_packs_epi32(
          _mm_packs_epi32(_mm_castpd_si128(m[0]), _mm_castpd_si128(m[1])),
          _mm_packs_epi32(_mm_castpd_si128(m[2]), _mm_castpd_si128(m[3])));
      const __m128i high = _mm_packs_epi32(
          _mm_packs_epi32(_mm_castpd_si128(m[4]), _mm_castpd_si128(m[5])),
          _mm_packs_epi32(_mm_castpd_si128(m[6]), _mm_castpd_si128(m[7])));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(c),
                       _mm_and_si128(_mm_packs_epi16(low, high), _mm_set1_epi8(1)));
    }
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
  if (name == "S8") packedS8<opName>(p.reA, p.reB, offsetB, c);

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

// A packed reference for gt (real parts only, so every case) and for eq
// with real operands; empty where none applies.
inline std::function<void()> packedRunner(const Shape* shape,
                                          const OperatorCase& oc, bool sse42,
                                          WalkPlanes p) {
#ifdef KELO_BENCH_PACKED
  const std::string name = shape->name;
  const std::string op = oc.op;
  const int* const t = s8PairTable().offsetB;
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
  return shape.name == std::string("S5") || shape.name == std::string("S6") ||
         shape.name == std::string("S7");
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
  if (!oc.complexA) KELO_BENCH_FAIR(ComplexityCase::RealComplex);
  if (!oc.complexB) KELO_BENCH_FAIR(ComplexityCase::ComplexReal);
  KELO_BENCH_FAIR(ComplexityCase::ComplexComplex);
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
