// Benchmarks: the walk against the runtime-extent nest on seeded random
// shapes, to find the shapes no benchmark names where a strategy costs
// more than it serves. The nest is the loop anyone writes without knowing
// the shape: C's dimensions nested, dimension 0 innermost, every extent
// and stride read from the shape at run time, no specialisation.
// Each case times the walk and the nest alternately (paired_timing.h) and
// prints the strategy the walk chose; the summary gives the median, 90th
// percentile and maximum of walk/nest and the worst cases. With
// --against=STRATEGY the walk forced to that strategy (Sheets, say) is
// timed alongside wherever it can run the case, and each strategy chosen
// is summarised against it: what the choice pays.
// Usage: kelo_sweep [--seed=N] [--pairs=N] [--rounds=N] [--csv=FILE]
//                   [--against=STRATEGY] [--bench-shapes=1] [--shape=AxB,CxD]...
// --bench-shapes=1 takes the benchmark's shapes S1 to S17 (bench_cases.h),
// and each --shape the pair of shapes it names, in place of the random ones.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_cases.h"
#include "bench/paired_timing.h"
#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "kernels/comparison.h"
#include "kernels/product.h"
#include "kernels/quotient.h"
#include "kernels/sum_difference.h"
#include "kelo_host.h"

namespace {

using kelo::ComplexityCase;
using Dims = std::vector<long>;

struct SweepShape {
  Dims a, b, c;
  size_t count;
};

// Extents log-uniform in [1, 1000]; each dimension of C is A's alone, B's
// alone or both operands' (a random singleton pattern), redrawn until C
// has 2e4 to 4e6 elements, neither operand is a scalar and the shapes
// differ (the gateway would hand those calls to the host).
SweepShape drawShape(std::mt19937_64& random) {
  std::uniform_int_distribution<int> dimCount(1, 6);
  std::uniform_real_distribution<double> logExtent(0.0, std::log(1000.0));
  std::uniform_int_distribution<int> pattern(0, 2);
  for (;;) {
    SweepShape s;
    const int dims = dimCount(random);
    s.count = 1;
    size_t countA = 1, countB = 1;
    for (int d = 0; d < std::max(dims, 2); ++d) {
      const long extent =
          d < dims ? std::max(1L, std::lround(std::exp(logExtent(random)))) : 1;
      const int who = pattern(random);  // 0: A's only, 1: B's only, 2: both
      s.a.push_back(who == 1 ? 1 : extent);
      s.b.push_back(who == 0 ? 1 : extent);
      s.c.push_back(extent);
      s.count *= static_cast<size_t>(extent);
      countA *= static_cast<size_t>(s.a.back());
      countB *= static_cast<size_t>(s.b.back());
    }
    if (s.count >= 20000 && s.count <= 4000000 && countA > 1 && countB > 1 && s.a != s.b)
      return s;
  }
}

std::string text(const Dims& dims) {
  std::string t;
  for (size_t d = 0; d < dims.size(); ++d) t += (d ? "x" : "") + std::to_string(dims[d]);
  return t;
}

struct Planes {
  std::vector<double> reA, imA, reB, imB, reC, imC;
  std::vector<mxLogical> logicalC;
};

// The runtime-extent nest: C[k] = f(A[ia], B[ib]), dimension 0 innermost,
// the outer dimensions stepped by an odometer of run-time extents.
template <bool complexA, bool complexB, bool complexC, typename ElementC, typename F>
__attribute__((noinline)) void runtimeNest(const SweepShape& s, const long* strideA,
                                           const long* strideB, const double* reA,
                                           const double* imA, const double* reB,
                                           const double* imB, ElementC* reC, double* imC,
                                           F element) {
  const size_t dims = s.c.size();
  long index[8] = {0};
  const long n0 = s.c[0], sA0 = strideA[0], sB0 = strideB[0];
  long baseA = 0, baseB = 0;
  for (size_t k = 0; k < s.count; k += static_cast<size_t>(n0)) {
    for (long i = 0; i < n0; ++i) {
      const long ia = baseA + i * sA0, ib = baseB + i * sB0;
      const auto value =
          element(reA[ia], complexA ? imA[ia] : 0.0, reB[ib], complexB ? imB[ib] : 0.0);
      if constexpr (std::is_same_v<ElementC, mxLogical>) {
        reC[k + i] = value;
      } else {
        reC[k + i] = value.re;
        if constexpr (complexC) imC[k + i] = value.im;
      }
    }
    for (size_t d = 1; d < dims; ++d) {
      if (++index[d] < s.c[d]) {
        baseA += strideA[d];
        baseB += strideB[d];
        break;
      }
      index[d] = 0;
      baseA -= (s.c[d] - 1) * strideA[d];
      baseB -= (s.c[d] - 1) * strideB[d];
    }
  }
}

struct Result {
  std::string op, a, b, strategy;
  double walk, nest, ratio;
  double against, vsAgainst;  // with --against only; vsAgainst 0: not run
};

// The walk of one decision, as broadcastWalk runs its own.
template <bool complexA, bool complexB, bool complexC, typename ElementC,
          typename ElementFunction>
void walkDecision(kelo::ExpansionPlan& plan, const kelo::WalkDecision& decision,
                  kelo::OperandCursor a, kelo::OperandCursor b, kelo::ResultCursor<ElementC> c,
                  ElementFunction element) {
  c.endPos = c.pos + plan.elementCount;
  kelo::runWalkDecision<complexA, complexB, complexC>(plan, decision, a, b, c, element);
}

template <typename Kernel, ComplexityCase cc, bool logical>
Result measure(const char* op, const SweepShape& s, Planes& p, int rounds,
               int against) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = !logical && cc != ComplexityCase::RealReal;
  using ElementC = std::conditional_t<logical, mxLogical, double>;
  const kelo::KernelElement<Kernel, cc> element{};
  long strideA[8], strideB[8];
  long sa = 1, sb = 1;
  for (size_t d = 0; d < s.c.size(); ++d) {
    strideA[d] = s.a[d] == 1 ? 0 : sa;
    strideB[d] = s.b[d] == 1 ? 0 : sb;
    sa *= s.a[d];
    sb *= s.b[d];
  }
  ElementC* reC = nullptr;
  if constexpr (logical) {
    reC = p.logicalC.data();
  } else {
    reC = p.reC.data();
  }
  double* imC = complexC ? p.imC.data() : nullptr;
  std::vector<mwSize> dimsA(s.a.begin(), s.a.end()), dimsB(s.b.begin(), s.b.end());
  Result r{op, text(s.a), text(s.b), "", 0, 0, 0, 0, 0};
  kelo::ExpansionPlan plan =
      kelo::buildExpansionPlan(static_cast<mwSize>(dimsA.size()), dimsA.data(),
                               static_cast<mwSize>(dimsB.size()), dimsB.data());
  constexpr kelo::WalkTraits traits =
      kelo::walkTraitsOf<complexA, complexB, ElementC, kelo::KernelElement<Kernel, cc>>();
  r.strategy = kelo::walkStrategyName(
      kelo::chooseWalkStrategy(plan, kelo::findWalkLayout(plan), traits));
  const kelo::OperandCursor a{p.reA.data(), complexA ? p.imA.data() : nullptr};
  const kelo::OperandCursor b{p.reB.data(), complexB ? p.imB.data() : nullptr};
  const kelo::WalkStrategy forced = static_cast<kelo::WalkStrategy>(against);
  const kelo::WalkLayout layout = kelo::findWalkLayout(plan);
  const bool runsForced =
      against >= 0 && kelo::strategyServes(forced, plan, layout, traits);
  const kelo::WalkDecision forcedDecision = kelo::decisionFor(plan, layout, forced, traits);
  std::vector<std::function<void()>> loops = {
      [&] {
        kelo::broadcastWalk<complexA, complexB, complexC>(
            plan, a, b, kelo::ResultCursor<ElementC>{reC, imC, nullptr}, element);
      },
      [&] {
        runtimeNest<complexA, complexB, complexC>(s, strideA, strideB, p.reA.data(),
                                                  p.imA.data(), p.reB.data(), p.imB.data(),
                                                  reC, imC, element);
      }};
  if (runsForced)
    loops.push_back([&] {
      walkDecision<complexA, complexB, complexC>(
          plan, forcedDecision, a, b, kelo::ResultCursor<ElementC>{reC, imC, nullptr},
          element);
    });
  const std::vector<double> ns = kelobench::fastestAlternating(loops, 0.002, rounds);
  mwSize* tables[] = {plan.lastA, plan.lastB, plan.extentC, plan.lastC, plan.strideA,
                      plan.strideB, plan.counter, plan.rewindA, plan.rewindB};
  for (mwSize* table : tables) mxFree(table);
  r.walk = ns[0] / static_cast<double>(s.count);
  r.nest = ns[1] / static_cast<double>(s.count);
  r.ratio = ns[0] / ns[1];
  if (runsForced) {
    r.against = ns[2] / static_cast<double>(s.count);
    r.vsAgainst = ns[0] / ns[2];
  }
  return r;
}

long argument(int argc, char** argv, const char* name, long fallback) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=')
      return std::strtol(argv[i] + n + 1, nullptr, 10);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const long seed = argument(argc, argv, "--seed", 20270101);
  const long pairs = argument(argc, argv, "--pairs", 200);
  const int rounds = static_cast<int>(argument(argc, argv, "--rounds", 5));
  int against = -1;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--against=", 10) == 0)
      for (int value = 0; value < kelo::kWalkStrategyCount; ++value)
        if (std::strcmp(argv[i] + 10, kelo::kWalkStrategyRows[value].name) == 0)
          against = value;
  std::vector<std::pair<Dims, Dims>> caseShapes;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--shape=", 8) != 0) continue;
    Dims dims[2];
    int which = 0;
    for (const char* c = argv[i] + 8; *c != '\0' && which < 2;) {
      char* end = nullptr;
      dims[which].push_back(std::strtol(c, &end, 10));
      c = end;
      if (*c == ',') ++which;
      if (*c != '\0') ++c;
    }
    dims[0].resize(std::max(dims[0].size(), dims[1].size()), 1);
    dims[1].resize(dims[0].size(), 1);
    caseShapes.emplace_back(dims[0], dims[1]);
  }
  if (argument(argc, argv, "--bench-shapes", 0) != 0) {
    for (const kelobench::Shape& shape : kelobench::benchShapes()) {
      Dims a = shape.dimsA, b = shape.dimsB;
      a.resize(std::max(a.size(), b.size()), 1);
      b.resize(a.size(), 1);
      caseShapes.emplace_back(a, b);
    }
  }
  const char* csvPath = nullptr;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--csv=", 6) == 0) csvPath = argv[i] + 6;
  std::printf("sweep: seed %ld, %ld shape pairs, %d rounds; ns per element of C\n", seed,
              pairs, rounds);
  std::mt19937_64 random(static_cast<unsigned long long>(seed));
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Planes p;
  std::vector<Result> results;
  std::printf("%-3s %-8s %-22s %-22s %-22s %8s %8s %6s\n", "#", "op", "A", "B", "strategy",
              "kelo", "nest", "ratio");
  // First the shapes just beside the benchmark's where strategies were
  // seen to cost more than they served, then the random ones.
  const std::vector<std::pair<Dims, Dims>> fixedShapes = {
      {{9, 1, 1000}, {1, 30, 1000}},  // a column of 9 moving every 30 rows
      {{5, 1000, 20}, {5, 1, 20}},    // a run of 5, B held
      {{3, 1, 300}, {1, 300, 300}},   // a column against a row, 3-d
      {{1000, 1000}, {1000, 1}},      // S6
      {{1000, 1}, {1, 1000}},         // S1
      {{3, 1}, {1, 300000}},          // S3
  };
  const bool benchShapes = !caseShapes.empty();
  const long fixedCount = benchShapes ? 0 : static_cast<long>(fixedShapes.size());
  const long shapeCount = benchShapes ? static_cast<long>(caseShapes.size()) : pairs;
  for (long i = -fixedCount; i < shapeCount; ++i) {
    SweepShape s;
    if (i < 0 || benchShapes) {
      const auto& shape = benchShapes ? caseShapes[static_cast<size_t>(i)]
                                      : fixedShapes[static_cast<size_t>(i + fixedCount)];
      s.a = shape.first;
      s.b = shape.second;
      s.count = 1;
      for (size_t d = 0; d < s.a.size(); ++d) {
        s.c.push_back(std::max(s.a[d], s.b[d]));
        s.count *= static_cast<size_t>(s.c.back());
      }
    } else {
      s = drawShape(random);
    }
    size_t countA = 1, countB = 1;
    for (size_t d = 0; d < s.c.size(); ++d) {
      countA *= static_cast<size_t>(s.a[d]);
      countB *= static_cast<size_t>(s.b[d]);
    }
    for (auto* plane : {&p.reA, &p.imA}) {
      plane->resize(countA);
      for (double& x : *plane) x = value(random);
    }
    for (auto* plane : {&p.reB, &p.imB}) {
      plane->resize(countB);
      for (double& x : *plane) x = value(random);
    }
    p.reC.assign(s.count, 0.0);
    p.imC.assign(s.count, 0.0);
    p.logicalC.assign(s.count, 0);
    const Result cases[] = {
        measure<kelo::PlusKernel, ComplexityCase::RealReal, false>("plus", s, p, rounds, against),
        measure<kelo::TimesKernel, ComplexityCase::ComplexComplex, false>("times CC", s, p,
                                                                          rounds, against),
        measure<kelo::GtKernel, ComplexityCase::RealReal, true>("gt", s, p, rounds, against),
        measure<kelo::EqKernel, ComplexityCase::ComplexComplex, true>("eq CC", s, p, rounds, against),
        measure<kelo::RdivideKernel, ComplexityCase::ComplexComplex, false>("rdivide CC", s,
                                                                            p, rounds, against)};
    for (const Result& r : cases) {
      if (r.vsAgainst > 0)
        std::printf("    %s %8.3f  kelo/it %6.2f\n",
                    kelo::kWalkStrategyRows[against].name, r.against, r.vsAgainst);
      if (i < 0) {
        std::printf("F%-2ld %-10s %-20s %-20s %-22s %8.3f %8.3f %6.2f\n", i + fixedCount + 1,
                    r.op.c_str(), r.a.c_str(), r.b.c_str(), r.strategy.c_str(), r.walk,
                    r.nest, r.ratio);
        continue;
      }
      std::printf("%-3ld %-10s %-20s %-20s %-22s %8.3f %8.3f %6.2f\n", i, r.op.c_str(),
                  r.a.c_str(), r.b.c_str(), r.strategy.c_str(), r.walk, r.nest, r.ratio);
      results.push_back(r);
    }
    std::fflush(stdout);
  }
  std::vector<double> ratios;
  for (const Result& r : results) ratios.push_back(r.ratio);
  std::sort(ratios.begin(), ratios.end());
  const auto at = [&](double q) {
    return ratios[std::min(ratios.size() - 1, static_cast<size_t>(q * ratios.size()))];
  };
  std::printf("\nsweep summary (seed %ld, %zu cases): kelo/nest median %.2f, p90 %.2f, "
              "max %.2f; %zu cases above 1.0\n",
              seed, results.size(), at(0.5), at(0.9), ratios.back(),
              static_cast<size_t>(std::count_if(ratios.begin(), ratios.end(),
                                                [](double x) { return x > 1.0; })));
  std::vector<Result> worst = results;
  std::sort(worst.begin(), worst.end(),
            [](const Result& x, const Result& y) { return x.ratio > y.ratio; });
  std::printf("worst ten:\n");
  for (size_t i = 0; i < 10 && i < worst.size(); ++i)
    std::printf("  %-10s %-20s %-20s %-22s %6.2f\n", worst[i].op.c_str(), worst[i].a.c_str(),
                worst[i].b.c_str(), worst[i].strategy.c_str(), worst[i].ratio);
  if (against >= 0) {
    // Per strategy: the cases it was chosen for where the forced one ran
    // too, and its time against the forced one's there (below 1: it pays).
    std::vector<std::string> names;
    for (const Result& r : results)
      if (std::find(names.begin(), names.end(), r.strategy) == names.end())
        names.push_back(r.strategy);
    std::sort(names.begin(), names.end());
    std::printf("\nagainst %s, per strategy: cases, kelo/it median and max\n",
                kelo::kWalkStrategyRows[against].name);
    for (const std::string& name : names) {
      std::vector<double> x;
      for (const Result& r : results)
        if (r.strategy == name && r.vsAgainst > 0) x.push_back(r.vsAgainst);
      if (x.empty()) continue;
      std::sort(x.begin(), x.end());
      std::printf("  %-22s %4zu %6.2f %6.2f\n", name.c_str(), x.size(), x[x.size() / 2],
                  x.back());
    }
  }
  if (csvPath != nullptr) {
    FILE* csv = std::fopen(csvPath, "w");
    if (csv == nullptr) return 1;
    std::fprintf(csv, "op,A,B,strategy,kelo_ns,nest_ns,ratio\n");
    for (const Result& r : results)
      std::fprintf(csv, "%s,%s,%s,%s,%.4f,%.4f,%.3f\n", r.op.c_str(), r.a.c_str(),
                   r.b.c_str(), r.strategy.c_str(), r.walk, r.nest, r.ratio);
    std::fclose(csv);
  }
  return 0;
}
