// Benchmarks: the walk alone and a naive index-computing loop, each bound
// to one operator's kernel and complexity case, into a warm output.
#ifndef KELO_WALK_RUNNERS_H
#define KELO_WALK_RUNNERS_H

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/bench_cases.h"
#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "kernels/comparison.h"
#include "kernels/product.h"
#include "kernels/quotient.h"
#include "kernels/sum_difference.h"

namespace kelobench {

// The planes one walk reads and writes; C is created once and reused.
struct WalkPlanes {
  const double* reA;
  const double* imA;
  const double* reB;
  const double* imB;
  void* reC;        // double or logical plane
  double* imC;
};

// C's extents and each operand's stride per dimension, 0 where the
// operand's extent is 1: what the naive loop multiplies by.
struct NaiveShape {
  std::vector<size_t> extentC, strideA, strideB;
  size_t count;
};

inline NaiveShape naiveShape(const Shape& shape) {
  NaiveShape naive;
  const std::vector<long> dimsC = resultDims(shape);
  size_t strideA = 1, strideB = 1;
  for (size_t d = 0; d < dimsC.size(); ++d) {
    const long a = d < shape.dimsA.size() ? shape.dimsA[d] : 1;
    const long b = d < shape.dimsB.size() ? shape.dimsB[d] : 1;
    naive.extentC.push_back(static_cast<size_t>(dimsC[d]));
    naive.strideA.push_back(a == 1 ? 0 : strideA);
    naive.strideB.push_back(b == 1 ? 0 : strideB);
    strideA *= static_cast<size_t>(a);
    strideB *= static_cast<size_t>(b);
  }
  naive.count = elementCount(dimsC);
  return naive;
}

template <typename Kernel, kelo::ComplexityCase cc>
inline auto elementOf() {
  return kelo::KernelElement<Kernel, cc>{};
}

// The gateway's walk, as expandInto runs it, without output creation.
template <typename Kernel, kelo::ComplexityCase cc, bool logical>
std::function<void()> walkRunner(kelo::ExpansionPlan* plan, WalkPlanes p) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = !logical && cc != kelo::ComplexityCase::RealReal;
  return [plan, p] {
    const kelo::OperandCursor a{p.reA, complexA ? p.imA : nullptr};
    const kelo::OperandCursor b{p.reB, complexB ? p.imB : nullptr};
    if constexpr (logical) {
      const kelo::ResultCursor<mxLogical> c{static_cast<mxLogical*>(p.reC),
                                            nullptr, nullptr};
      kelo::broadcastWalk<complexA, complexB, false>(*plan, a, b, c,
                                                     elementOf<Kernel, cc>());
    } else {
      const kelo::ResultCursor<double> c{static_cast<double*>(p.reC),
                                         complexC ? p.imC : nullptr, nullptr};
      kelo::broadcastWalk<complexA, complexB, complexC>(
          *plan, a, b, c, elementOf<Kernel, cc>());
    }
  };
}

// Every element's operand indices from its subscripts, by division.
template <typename Kernel, kelo::ComplexityCase cc, bool logical>
std::function<void()> naiveRunner(const NaiveShape* shape, WalkPlanes p) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = !logical && cc != kelo::ComplexityCase::RealReal;
  return [shape, p] {
    const auto element = elementOf<Kernel, cc>();
    const size_t dimCount = shape->extentC.size();
    for (size_t k = 0; k < shape->count; ++k) {
      size_t rest = k, ia = 0, ib = 0;
      for (size_t d = 0; d < dimCount; ++d) {
        const size_t sub = rest % shape->extentC[d];
        rest /= shape->extentC[d];
        ia += sub * shape->strideA[d];
        ib += sub * shape->strideB[d];
      }
      const auto value = element(p.reA[ia], complexA ? p.imA[ia] : 0.0,
                                 p.reB[ib], complexB ? p.imB[ib] : 0.0);
      if constexpr (logical) {
        static_cast<mxLogical*>(p.reC)[k] = value;
      } else {
        static_cast<double*>(p.reC)[k] = value.re;
        if constexpr (complexC) p.imC[k] = value.im;
      }
    }
  };
}

// Only plus is measured with one operand complex (see benchCases): the
// other kernels get no runners for those cases, which keeps the
// benchmark's compile time down.
template <typename Kernel>
constexpr bool measuredWithOneComplex() {
  return std::is_same_v<Kernel, kelo::PlusKernel>;
}

// The walk, the naive loop and the fair references of bench/fair_loops.h.
enum class Runner { Walk, Naive, Plain, Stream, PackedBaseline, PackedSse42 };

template <typename Kernel, bool logical>
std::function<void()> runnerFor(Runner runner, const OperatorCase& oc,
                                kelo::ExpansionPlan* plan,
                                const NaiveShape* shape, WalkPlanes p) {
  using kelo::ComplexityCase;
#define KELO_BENCH_RUNNER(cc)                                          \
  return runner == Runner::Walk ? walkRunner<Kernel, cc, logical>(plan, p) \
                                : naiveRunner<Kernel, cc, logical>(shape, p)
  if (!oc.complexA && !oc.complexB) KELO_BENCH_RUNNER(ComplexityCase::RealReal);
  if (oc.complexA && oc.complexB) KELO_BENCH_RUNNER(ComplexityCase::ComplexComplex);
  if constexpr (measuredWithOneComplex<Kernel>()) {
    if (!oc.complexA) KELO_BENCH_RUNNER(ComplexityCase::RealComplex);
    KELO_BENCH_RUNNER(ComplexityCase::ComplexReal);
  }
  return {};
#undef KELO_BENCH_RUNNER
}

inline std::function<void()> makeRunner(Runner runner, const OperatorCase& oc,
                                        kelo::ExpansionPlan* plan,
                                        const NaiveShape* shape,
                                        WalkPlanes p) {
  const std::string op = oc.op;
  if (op == "plus") return runnerFor<kelo::PlusKernel, false>(runner, oc, plan, shape, p);
  if (op == "times") return runnerFor<kelo::TimesKernel, false>(runner, oc, plan, shape, p);
  if (op == "rdivide") return runnerFor<kelo::RdivideKernel, false>(runner, oc, plan, shape, p);
  if (op == "gt") return runnerFor<kelo::GtKernel, true>(runner, oc, plan, shape, p);
  if (op == "eq") return runnerFor<kelo::EqKernel, true>(runner, oc, plan, shape, p);
  return {};
}

}  // namespace kelobench

#endif
