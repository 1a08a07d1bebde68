// Engine tests: the strategy each shape gets, and every strategy's output
// against the plain walk's, byte for byte, with the kernels bound as the
// gateway binds them. A fast path that stops being taken, or one that
// skips or repeats a pass, fails here.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "engine/strategy_shapes.h"
#include "kernels/comparison.h"
#include "kernels/product.h"
#include "kernels/quotient.h"
#include "kernels/sum_difference.h"

namespace {

using kelo::ComplexityCase;
using kelo::ExpansionPlan;
using kelo::KernelElement;
using kelo::OperandCursor;
using kelo::ResultCursor;
using kelotest::Dims;
using kelotest::StrategyCase;
using kelotest::Traits;

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

ExpansionPlan planFor(const Dims& dimsA, const Dims& dimsB) {
  return kelo::buildExpansionPlan(static_cast<mwSize>(dimsA.size()), dimsA.data(),
                                  static_cast<mwSize>(dimsB.size()), dimsB.data());
}

void freePlan(ExpansionPlan& plan) {
  mwSize* tables[] = {plan.lastA, plan.lastB, plan.extentC, plan.lastC, plan.strideA,
                      plan.strideB, plan.counter, plan.rewindA, plan.rewindB};
  for (mwSize* table : tables) mxFree(table);
}

// The NaN this processor makes (inf - inf): sign bit set on x86, clear on
// s390x, POWER and ARM. Where two differing NaNs meet, IEEE 754 leaves
// open which one comes out, and the compiler may swap the operands of +
// and *, so two loops of one formula may give either: with an operand's
// NaN of the other sign, 0 * inf meeting it in complex rdivide came out
// differently from the held column and the plain walk on s390x. With
// this NaN the only one, a produced NaN and an operand's have the same
// bits, and every value can be compared to the bit.
double processorNaN() {
  volatile double inf = std::numeric_limits<double>::infinity();
  return inf - inf;
}
const double kDefaultNaN = processorNaN();

// Values that make every comparison true and false and every sum exact or
// not: signed zeros, infinities, a NaN.
std::vector<double> randomPlane(std::mt19937& random, size_t count) {
  static const double values[] = {0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 1e308,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  kDefaultNaN, 5e-324};
  std::vector<double> plane(count);
  for (double& value : plane) value = values[random() % std::size(values)];
  return plane;
}

kelo::WalkTraits traitsOf(Traits traits) {
  switch (traits) {
    case Traits::RealPlus:
      return kelo::walkTraitsOf<false, false, double,
                                KernelElement<kelo::PlusKernel, ComplexityCase::RealReal>>();
    case Traits::ComplexPlus:
      return kelo::walkTraitsOf<
          true, true, double, KernelElement<kelo::PlusKernel, ComplexityCase::ComplexComplex>>();
    case Traits::MixedPlus:
      return kelo::walkTraitsOf<
          true, false, double, KernelElement<kelo::PlusKernel, ComplexityCase::ComplexReal>>();
    case Traits::RealGt:
      return kelo::walkTraitsOf<false, false, mxLogical,
                                KernelElement<kelo::GtKernel, ComplexityCase::RealReal>>();
    case Traits::ComplexEq:
      return kelo::walkTraitsOf<
          true, true, mxLogical,
          KernelElement<kelo::EqKernel, ComplexityCase::ComplexComplex>>();
  }
  return {false, false, false, false, false};
}

kelo::WalkStrategy strategyOf(const StrategyCase& row) {
  ExpansionPlan plan = planFor(row.a, row.b);
  const kelo::WalkLayout layout = kelo::findWalkLayout(plan);
  const kelo::WalkStrategy strategy =
      kelo::chooseWalkStrategy(plan, layout, traitsOf(row.traits));
  freePlan(plan);
  return strategy;
}

// The walk and the plain walk of one kernel and case over the same
// operands; C starts as sentinel bytes one element past its end too, so a
// skipped or extra element shows. True when every byte agrees.
template <typename Kernel, ComplexityCase cc, typename ElementC>
bool matchesPlainWalk(const Dims& dimsA, const Dims& dimsB, std::mt19937& random) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr bool complexC = std::is_same_v<ElementC, double> && cc != ComplexityCase::RealReal;
  const std::vector<double> reA = randomPlane(random, elementsOf(dimsA));
  const std::vector<double> imA = randomPlane(random, elementsOf(dimsA));
  const std::vector<double> reB = randomPlane(random, elementsOf(dimsB));
  const std::vector<double> imB = randomPlane(random, elementsOf(dimsB));
  const OperandCursor a{reA.data(), complexA ? imA.data() : nullptr};
  const OperandCursor b{reB.data(), complexB ? imB.data() : nullptr};
  const KernelElement<Kernel, cc> element{};
  std::vector<std::vector<ElementC>> re(2), im(2);
  for (int run = 0; run < 2; ++run) {
    ExpansionPlan plan = planFor(dimsA, dimsB);
    const size_t count = static_cast<size_t>(plan.elementCount);
    re[run].resize(count + 1);
    im[run].resize(count + 1);
    std::memset(re[run].data(), 0x5A, (count + 1) * sizeof(ElementC));
    std::memset(im[run].data(), 0x5A, (count + 1) * sizeof(ElementC));
    ResultCursor<ElementC> c{re[run].data(),
                             complexC ? reinterpret_cast<double*>(im[run].data()) : nullptr,
                             nullptr};
    if (run == 0) {
      // The loop that runs must be the strategy chosen for this element
      // function: a case of the dispatch that falls back to the sheets
      // writes the same bytes, and shows only here.
      constexpr kelo::WalkTraits traits =
          kelo::walkTraitsOf<complexA, complexB, ElementC, KernelElement<Kernel, cc>>();
      const kelo::WalkStrategy chosen =
          kelo::chooseWalkStrategy(plan, kelo::findWalkLayout(plan), traits);
      kelo::walkStrategyRan = -1;
      kelo::broadcastWalk<complexA, complexB, complexC>(plan, a, b, c, element);
      EXPECT_EQ(kelo::walkStrategyRan, static_cast<int>(chosen))
          << "chosen " << kelo::walkStrategyName(chosen) << ", ran "
          << (kelo::walkStrategyRan < 0
                  ? "nothing"
                  : kelo::walkStrategyName(
                        static_cast<kelo::WalkStrategy>(kelo::walkStrategyRan)))
          << " (" << typeid(Kernel).name() << ", case " << static_cast<int>(cc) << ")";
    } else {
      c.endPos = c.pos + plan.elementCount;
      kelo::walkPlain<complexA, complexB, complexC>(plan, a, b, c, element);
    }
    for (mwSize d = 0; d < plan.dimCount; ++d)
      if (plan.counter[d] != 0) return false;
    freePlan(plan);
  }
  return std::memcmp(re[0].data(), re[1].data(), re[0].size() * sizeof(ElementC)) == 0 &&
         std::memcmp(im[0].data(), im[1].data(), im[0].size() * sizeof(ElementC)) == 0;
}

bool caseMatchesPlainWalk(const StrategyCase& row, std::mt19937& random) {
  switch (row.traits) {
    case Traits::RealPlus:
      // minus too: an operand order or a plane swapped inside a loop shows
      // there.
      return matchesPlainWalk<kelo::PlusKernel, ComplexityCase::RealReal, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::MinusKernel, ComplexityCase::RealReal, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::MinusKernel, ComplexityCase::ComplexReal, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::MinusKernel, ComplexityCase::RealComplex, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::PlusKernel, ComplexityCase::ComplexComplex, double>(
                 row.a, row.b, random);
    case Traits::ComplexPlus:
      // minus and rdivide too: an operand order or a plane swapped shows,
      // and rdivide mixes both planes into each.
      return matchesPlainWalk<kelo::PlusKernel, ComplexityCase::ComplexComplex, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::MinusKernel, ComplexityCase::ComplexComplex, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::RdivideKernel, ComplexityCase::ComplexComplex, double>(
                 row.a, row.b, random);
    case Traits::MixedPlus:
      return matchesPlainWalk<kelo::PlusKernel, ComplexityCase::ComplexReal, double>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::MinusKernel, ComplexityCase::RealComplex, double>(
                 row.a, row.b, random);
    case Traits::RealGt:
      return matchesPlainWalk<kelo::GtKernel, ComplexityCase::RealReal, mxLogical>(
                 row.a, row.b, random) &&
             matchesPlainWalk<kelo::NeKernel, ComplexityCase::RealReal, mxLogical>(
                 row.a, row.b, random);
    case Traits::ComplexEq:
      return matchesPlainWalk<kelo::EqKernel, ComplexityCase::ComplexComplex, mxLogical>(
          row.a, row.b, random);
  }
  return false;
}

// The table names the strategies of a build with packed comparisons. A
// back-end without them (processors without SSE2, aarch64 today) must give
// every other row its strategy, and a row that packs elsewhere one that
// does not pack; its output is compared with the plain walk's below.
TEST(WalkStrategy, EveryShapeGetsItsStrategy) {
  for (const StrategyCase& row : kelotest::kStrategyCases) {
    SCOPED_TRACE(kelotest::shapeText(row.a) + " with " + kelotest::shapeText(row.b) +
                 ": " + row.why);
    kelotest::inHostCall([&] {
      const kelo::WalkStrategy chosen = strategyOf(row);
      if (kelo::kForcePlainWalk) {
        EXPECT_STREQ(kelo::walkStrategyName(chosen),
                     kelo::walkStrategyName(kelo::WalkStrategy::Plain));
      } else if (!kelo::kPackedComparisons && kelo::packsComparisons(row.strategy)) {
        EXPECT_FALSE(kelo::packsComparisons(chosen)) << kelo::walkStrategyName(chosen);
      } else {
        EXPECT_STREQ(kelo::walkStrategyName(chosen), kelo::walkStrategyName(row.strategy));
      }
    });
  }
}

// Each row's columns against its loop's takes, over every instance: a
// row that packs takes no instance without packed comparisons; a row of
// the run's length at run time takes some instance of length 0; a row in
// the SSE4.2 copy takes there what it takes in the baseline. A row that
// broke one would fall back to the sheets only in that instance, or
// never run.
TEST(WalkStrategy, EveryRowAgreesWithItsLoop) {
  const Traits kinds[] = {Traits::RealPlus, Traits::ComplexPlus, Traits::MixedPlus,
                          Traits::RealGt, Traits::ComplexEq};
  const bool moves[][2] = {{true, false}, {false, true}, {true, true}};
  for (int value = 0; value < kelo::kWalkStrategyCount; ++value) {
    const kelo::WalkStrategy strategy = static_cast<kelo::WalkStrategy>(value);
    const kelo::WalkStrategyRow& row = kelo::rowOf(strategy);
    SCOPED_TRACE(row.name);
    bool takesLengthZero = false;
    for (const Traits kind : kinds) {
      const kelo::WalkTraits traits = traitsOf(kind);
      for (const auto& move : moves) {
        for (std::ptrdiff_t length = 0; length <= kelo::kFixedLengthMax; ++length) {
          if (length == 1) continue;
          const kelo::WalkInstance baseline{traits, move[0], move[1], length, false};
          const kelo::WalkInstance second{traits, move[0], move[1], length, true};
          const bool takes = kelo::loopTakes(strategy, baseline);
          if (row.packs && !traits.packs && !traits.packsBothParts) {
            EXPECT_FALSE(takes) << "packs, taken without packed comparisons";
          }
          if (length == 0) takesLengthZero = takesLengthZero || takes;
          if (row.secondCopy && traits.logicalResult && !traits.packs) {
            EXPECT_EQ(kelo::loopTakes(strategy, second), takes)
                << "in the SSE4.2 copy, length " << length;
          }
        }
      }
    }
    if (!row.fixedLength && !(row.packs && !kelo::kPackedComparisons)) {
      EXPECT_TRUE(takesLengthZero) << "the run's length at run time, never taken";
    }
  }
}

// Every strategy the table reaches, so that none of them goes untested.
TEST(WalkStrategy, TheTableReachesEveryStrategy) {
  if (kelo::kForcePlainWalk) GTEST_SKIP() << "the plain build takes one strategy";
  // Every name of the enumeration, Plain (first, the plain build's) aside:
  // walkStrategyName names each one and gives "?" past the last.
  for (int value = 1;; ++value) {
    const kelo::WalkStrategy strategy = static_cast<kelo::WalkStrategy>(value);
    if (std::string(kelo::walkStrategyName(strategy)) == "?") break;
    bool reached = false;
    for (const StrategyCase& row : kelotest::kStrategyCases)
      reached = reached || row.strategy == strategy;
    EXPECT_TRUE(reached) << kelo::walkStrategyName(strategy);
  }
}

TEST(WalkStrategy, EveryStrategyWritesWhatThePlainWalkWrites) {
  std::mt19937 random(20261225);
  for (const StrategyCase& row : kelotest::kStrategyCases) {
    SCOPED_TRACE(kelotest::shapeText(row.a) + " with " + kelotest::shapeText(row.b) +
                 ": " + row.why);
    bool matches = false;
    kelotest::inHostCall([&] { matches = caseMatchesPlainWalk(row, random); });
    EXPECT_TRUE(matches);
  }
}

// A plane of `count` values (and one sentinel after them) that starts
// `offset` bytes into a 4 KB page, inside `storage`.
double* planeAtPageOffset(std::vector<double>& storage, size_t count, size_t offset) {
  storage.assign(count + 1 + 2 * kelo::kPageBytes / sizeof(double), 0.0);
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(storage.data());
  const std::uintptr_t page = static_cast<std::uintptr_t>(kelo::kPageBytes);
  return reinterpret_cast<double*>((start + page - 1) / page * page + offset);
}

// A complex C's run in which one operand moves, on planes whose page
// offsets the case sets: where a moving operand's plane meets one of C's
// and the run is long enough, the run is written one plane at a time.
struct PlaneCase {
  Dims a, b;
  size_t offsetA, offsetB, offsetC;  // bytes into a page; the imaginary
                                     // plane of each 8 further on
  long runsByPlane;                  // runs of the walk written so
  const char* why;
};

const PlaneCase kPlaneCases[] = {
    {{1, 4, 3}, {200, 4, 3}, 0, 0, 0, 12, "A held along the run, B at C's offsets"},
    {{1, 4, 3}, {200, 4, 3}, 0, 1024, 2048, 0, "A held along the run, the planes apart"},
    {{1, 4, 3}, {200, 4, 3}, 0, 40, 0, 12, "B 40 bytes from C's offsets"},
    {{1, 4, 3}, {200, 4, 3}, 0, 4096 - 40, 0, 12, "B 40 bytes before C's offsets"},
    {{1, 4, 3}, {200, 4, 3}, 0, 128, 0, 0, "B two cache lines from C's offsets"},
    {{1, 5}, {129, 5}, 0, 0, 0, 5, "a run of one block and one element"},
    {{1, 5}, {127, 5}, 0, 0, 0, 0, "a run shorter than a block"},
    {{150, 3, 2}, {1, 3, 2}, 0, 0, 0, 6, "B held along the run, A at C's offsets"},
    {{150, 3, 2}, {1, 3, 2}, 0, 0, 512, 0, "B held along the run, C apart"},
    {{300, 2}, {300, 1}, 0, 0, 0, 0, "both moving: written as one"},
};

// The walk and the plain walk over the same operands on the case's
// planes, bytes and sentinels compared; the runs written one plane at a
// time counted in the walk.
template <typename Kernel, ComplexityCase cc>
bool matchesPlainWalkOnPlanes(const PlaneCase& row, std::mt19937& random, long& runsByPlane) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  const size_t countA = elementsOf(row.a), countB = elementsOf(row.b);
  std::vector<double> storage[8];
  double* const reA = planeAtPageOffset(storage[0], countA, row.offsetA);
  double* const imA = planeAtPageOffset(storage[1], countA, row.offsetA + 8);
  double* const reB = planeAtPageOffset(storage[2], countB, row.offsetB);
  double* const imB = planeAtPageOffset(storage[3], countB, row.offsetB + 8);
  const std::vector<double> values[4] = {randomPlane(random, countA), randomPlane(random, countA),
                                         randomPlane(random, countB), randomPlane(random, countB)};
  std::memcpy(reA, values[0].data(), countA * sizeof(double));
  std::memcpy(imA, values[1].data(), countA * sizeof(double));
  std::memcpy(reB, values[2].data(), countB * sizeof(double));
  std::memcpy(imB, values[3].data(), countB * sizeof(double));
  const OperandCursor a{reA, complexA ? imA : nullptr};
  const OperandCursor b{reB, complexB ? imB : nullptr};
  const KernelElement<Kernel, cc> element{};
  double* re[2];
  double* im[2];
  size_t count = 0;
  for (int run = 0; run < 2; ++run) {
    ExpansionPlan plan = planFor(row.a, row.b);
    count = static_cast<size_t>(plan.elementCount);
    re[run] = planeAtPageOffset(storage[4 + 2 * run], count, row.offsetC);
    im[run] = planeAtPageOffset(storage[5 + 2 * run], count, row.offsetC + 8);
    std::memset(re[run], 0x5A, (count + 1) * sizeof(double));
    std::memset(im[run], 0x5A, (count + 1) * sizeof(double));
    ResultCursor<double> c{re[run], im[run], nullptr};
    if (run == 0) {
      kelo::runsByPlane = 0;
      kelo::broadcastWalk<complexA, complexB, true>(plan, a, b, c, element);
      runsByPlane = kelo::runsByPlane;
    } else {
      c.endPos = c.pos + plan.elementCount;
      kelo::walkPlain<complexA, complexB, true>(plan, a, b, c, element);
    }
    freePlan(plan);
  }
  return std::memcmp(re[0], re[1], (count + 1) * sizeof(double)) == 0 &&
         std::memcmp(im[0], im[1], (count + 1) * sizeof(double)) == 0;
}

// Complex products, which read each moving value for both planes, their
// other complexity cases, complex quotients and sums, written one plane
// at a time exactly where the table says and bit for bit as the plain
// walk writes them; a run on planes apart, or too short, written as one.
TEST(WalkStrategy, RunsOnPlanesAtCsPageOffsetsWriteWhatThePlainWalkWrites) {
  std::mt19937 random(20270102);
  for (const PlaneCase& row : kPlaneCases) {
    SCOPED_TRACE(kelotest::shapeText(row.a) + " with " + kelotest::shapeText(row.b) +
                 ": " + row.why);
    kelotest::inHostCall([&] {
      long byPlane[5] = {-1, -1, -1, -1, -1};
      EXPECT_TRUE((matchesPlainWalkOnPlanes<kelo::TimesKernel, ComplexityCase::ComplexComplex>(
          row, random, byPlane[0])));
      EXPECT_TRUE((matchesPlainWalkOnPlanes<kelo::TimesKernel, ComplexityCase::RealComplex>(
          row, random, byPlane[1])));
      EXPECT_TRUE((matchesPlainWalkOnPlanes<kelo::TimesKernel, ComplexityCase::ComplexReal>(
          row, random, byPlane[2])));
      EXPECT_TRUE((matchesPlainWalkOnPlanes<kelo::RdivideKernel, ComplexityCase::ComplexComplex>(
          row, random, byPlane[3])));
      EXPECT_TRUE((matchesPlainWalkOnPlanes<kelo::MinusKernel, ComplexityCase::ComplexComplex>(
          row, random, byPlane[4])));
      const long expected = kelo::kForcePlainWalk ? 0 : row.runsByPlane;
      EXPECT_EQ(byPlane[0], expected) << "complex times";
      EXPECT_EQ(byPlane[3], expected) << "complex rdivide";
      EXPECT_EQ(byPlane[4], expected) << "complex minus";
      // One complex operand: its planes alone are read for both parts
      // where it moves; C's offsets met by the real one count as well.
      EXPECT_LE(byPlane[1], expected) << "times, A real";
      EXPECT_LE(byPlane[2], expected) << "times, B real";
    });
  }
}

// One logical walk in the copy forced (instruction_sets.h): C's bytes,
// with one sentinel past its end, and the copy whose loops ran.
struct CopyRun {
  std::vector<mxLogical> bytes;
  int ran = -1;
  kelo::WalkCopy expected = kelo::WalkCopy::Baseline;
};

template <typename Kernel, ComplexityCase cc>
CopyRun walkInCopy(const StrategyCase& row, const std::vector<double> (&planes)[4],
                   const kelo::InstructionSet& copy) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  constexpr kelo::WalkTraits traits =
      kelo::walkTraitsOf<complexA, complexB, mxLogical, KernelElement<Kernel, cc>>();
  CopyRun run;
  kelotest::inHostCall([&] {
    ExpansionPlan plan = planFor(row.a, row.b);
    const kelo::WalkStrategy chosen =
        kelo::chooseWalkStrategy(plan, kelo::findWalkLayout(plan), traits);
    // The copy runs where it serves the walk and holds its strategy; the
    // baseline everywhere else.
    if (kelo::copyServes(copy.serves, traits.logicalResult, traits.packs) &&
        kelo::inSecondCopy(chosen))
      run.expected = copy.copy;
    run.bytes.assign(static_cast<size_t>(plan.elementCount) + 1, 0x5A);
    const OperandCursor a{planes[0].data(), complexA ? planes[1].data() : nullptr};
    const OperandCursor b{planes[2].data(), complexB ? planes[3].data() : nullptr};
    kelo::walkCopyForced = static_cast<int>(copy.copy);
    kelo::walkCopyRan = -1;
    kelo::broadcastWalk<complexA, complexB, false>(
        plan, a, b, ResultCursor<mxLogical>{run.bytes.data(), nullptr, nullptr},
        KernelElement<Kernel, cc>{});
    kelo::walkCopyForced = -1;
    run.ran = kelo::walkCopyRan;
    freePlan(plan);
  });
  return run;
}

// Every copy this processor has, forced in turn, against the baseline
// copy over every shape of the table, byte for byte: eq of complex
// operands, which the copies of the logical walks serve, and gt, which
// packs and stays in the baseline. Each copy must run the walks it serves
// and must run somewhere, so that a copy the decision never takes, or
// one whose loops quietly are the baseline's, fails here.
TEST(WalkStrategy, EveryCopyThisProcessorHasWritesWhatTheBaselineWrites) {
  std::mt19937 random(20270101);
  for (const kelo::InstructionSet& copy : kelo::kInstructionSets) {
    if (!copy.processorHas()) continue;
    SCOPED_TRACE(std::string("copy ") + copy.name);
    int ranInCopy = 0;
    for (const StrategyCase& row : kelotest::kStrategyCases) {
      SCOPED_TRACE(kelotest::shapeText(row.a) + " with " + kelotest::shapeText(row.b) +
                   ": " + row.why);
      const std::vector<double> planes[4] = {
          randomPlane(random, elementsOf(row.a)), randomPlane(random, elementsOf(row.a)),
          randomPlane(random, elementsOf(row.b)), randomPlane(random, elementsOf(row.b))};
      const kelo::InstructionSet& baseline = kelo::instructionSetOf(kelo::WalkCopy::Baseline);
      const CopyRun runs[][2] = {
          {walkInCopy<kelo::EqKernel, ComplexityCase::ComplexComplex>(row, planes, copy),
           walkInCopy<kelo::EqKernel, ComplexityCase::ComplexComplex>(row, planes, baseline)},
          {walkInCopy<kelo::GtKernel, ComplexityCase::RealReal>(row, planes, copy),
           walkInCopy<kelo::GtKernel, ComplexityCase::RealReal>(row, planes, baseline)}};
      for (const auto& [inCopy, inBaseline] : runs) {
        EXPECT_EQ(inCopy.ran, static_cast<int>(inCopy.expected))
            << "ran " << (inCopy.ran < 0 ? "nothing"
                                         : kelo::walkCopyName(
                                               static_cast<kelo::WalkCopy>(inCopy.ran)));
        EXPECT_EQ(inBaseline.ran, static_cast<int>(kelo::WalkCopy::Baseline));
        EXPECT_TRUE(inCopy.bytes == inBaseline.bytes);
        if (inCopy.ran == static_cast<int>(copy.copy)) ++ranInCopy;
      }
    }
    EXPECT_GT(ranInCopy, 0) << "no walk ran in " << copy.name;
  }
}

}  // namespace
