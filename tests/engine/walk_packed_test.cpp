// Engine tests: the walk with the comparison kernels bound as the gateway
// binds them, so that the packed loops run (sixteen elements of a long
// run at a time, whole short runs of a tile at a time, and their tails),
// against each element computed alone by the kernel, byte for byte.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "engine/reference_order.h"
#include "kernels/comparison.h"
#include "support/kelo_test_support.h"

namespace {

using kelo::ComplexityCase;
using kelo::ExpansionPlan;
using kelotest::Dims;

constexpr mxLogical kSentinelByte = 0x5A;

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

std::string describe(const Dims& dims) {
  std::string text;
  for (size_t d = 0; d < dims.size(); ++d)
    text += (d ? "x" : "") + std::to_string(static_cast<long long>(dims[d]));
  return text;
}

// Values that make every comparison both true and false: equal and
// unequal pairs, signed zeros, infinities and NaNs of either sign.
std::vector<double> randomPlane(std::mt19937& random, size_t count) {
  static const double values[] = {0.0, -0.0, 1.0, -1.0, 2.0, 0.5,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  5e-324, 1.0};
  std::vector<double> plane(count);
  for (double& value : plane) value = values[random() % std::size(values)];
  return plane;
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

// One walk of one comparison and case; false after the first difference.
template <typename Kernel, ComplexityCase cc>
bool walkMatches(const Dims& dimsA, const Dims& dimsB, std::mt19937& random) {
  constexpr bool complexA = kelo::isComplexA(cc);
  constexpr bool complexB = kelo::isComplexB(cc);
  const std::vector<double> reA = randomPlane(random, elementsOf(dimsA));
  const std::vector<double> imA = randomPlane(random, elementsOf(dimsA));
  const std::vector<double> reB = randomPlane(random, elementsOf(dimsB));
  const std::vector<double> imB = randomPlane(random, elementsOf(dimsB));
  const kelotest::ReferenceOrder order = kelotest::referenceOrder(dimsA, dimsB);
  const std::vector<size_t>& indexA = order.indexA;
  const std::vector<size_t>& indexB = order.indexB;
  const size_t count = indexA.size();

  ExpansionPlan plan = planFor(dimsA, dimsB);
  std::vector<mxLogical> bytesC(count + 16, kSentinelByte);
  const kelo::OperandCursor a{reA.empty() ? nullptr : reA.data(),
                              complexA && !imA.empty() ? imA.data() : nullptr};
  const kelo::OperandCursor b{reB.empty() ? nullptr : reB.data(),
                              complexB && !imB.empty() ? imB.data() : nullptr};
  kelo::broadcastWalk<complexA, complexB, false>(
      plan, a, b, kelo::ResultCursor<mxLogical>{bytesC.data(), nullptr, nullptr},
      kelo::KernelElement<Kernel, cc>{});
  for (mwSize d = 0; d < plan.dimCount; ++d) EXPECT_EQ(plan.counter[d], 0);
  freePlan(plan);

  for (size_t k = 0; k < count; ++k) {
    const size_t ia = indexA[k], ib = indexB[k];
    const bool want = Kernel::template element<cc>(
        reA[ia], complexA ? imA[ia] : 0.0, reB[ib], complexB ? imB[ib] : 0.0);
    if (bytesC[k] != (want ? 1 : 0)) {
      ADD_FAILURE() << "C[" << k << "] = " << int(bytesC[k]) << ", expected "
                    << want << " (A[" << ia << "] = " << reA[ia] << ", B[" << ib
                    << "] = " << reB[ib] << ")";
      return false;
    }
  }
  for (size_t k = count; k < bytesC.size(); ++k) {
    if (bytesC[k] != kSentinelByte) {
      ADD_FAILURE() << "byte " << k << " written past C's " << count << " elements";
      return false;
    }
  }
  return !::testing::Test::HasFailure();
}

template <typename Kernel>
bool everyCaseMatches(const Dims& dimsA, const Dims& dimsB, std::mt19937& random) {
  return walkMatches<Kernel, ComplexityCase::RealReal>(dimsA, dimsB, random) &&
         walkMatches<Kernel, ComplexityCase::RealComplex>(dimsA, dimsB, random) &&
         walkMatches<Kernel, ComplexityCase::ComplexReal>(dimsA, dimsB, random) &&
         walkMatches<Kernel, ComplexityCase::ComplexComplex>(dimsA, dimsB, random);
}

// The packed loops are one template whatever the relation; these four
// tell their operand order and NaN handling apart (ordered and unordered,
// strict and not, either direction). Every relation runs through the
// deliverables in the kernel suites.
bool everyComparisonMatches(const Dims& dimsA, const Dims& dimsB, std::mt19937& random) {
  SCOPED_TRACE(describe(dimsA) + " with " + describe(dimsB));
  return everyCaseMatches<kelo::EqKernel>(dimsA, dimsB, random) &&
         everyCaseMatches<kelo::NeKernel>(dimsA, dimsB, random) &&
         everyCaseMatches<kelo::GtKernel>(dimsA, dimsB, random) &&
         everyCaseMatches<kelo::LeKernel>(dimsA, dimsB, random);
}

// Long runs of every length from 1 to 40 (sixteen at a time, then a tail
// of 0 to 15), in each step pattern, repeated over rows.
TEST(BroadcastWalkPacked, RunsOfEveryLengthAndTail) {
  std::mt19937 random(16);
  for (mwSize n = 1; n <= 40; ++n) {
    const std::pair<Dims, Dims> shapes[] = {
        {{n, 1}, {1, 3}},        // A moves, B held
        {{1, 3}, {n, 1}},        // B moves, A held
        {{n, 3}, {n, 1}},        // both move
        {{n, 1, 2}, {n, 3, 1}},  // both move, each held above in turn
    };
    for (const auto& [dimsA, dimsB] : shapes)
      if (!everyComparisonMatches(dimsA, dimsB, random)) return;
  }
}

// Short runs of 2 and 4 elements in tiles of runs, with tiles whose run
// count leaves a tail below one sixteen-element pass (and runs of 8); a column against
// a row (sixteen rows at a time, then the rest) for runs of 2, 3 and 4;
// and short runs of other lengths, and passes too long or too many for a
// tile.
TEST(BroadcastWalkPacked, ShortRunsInTilesAndRows) {
  std::mt19937 random(64);
  const std::pair<Dims, Dims> shapes[] = {
      {{2, 3, 4, 5}, {2, 1, 4, 1}},
      {{2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}},
      {{2, 1}, {1, 3}},
      {{2, 1}, {1, 9}},
      {{1, 7}, {2, 1}},
      {{4, 1}, {1, 5}},
      {{4, 3}, {4, 1, 3}},
      {{8, 1}, {1, 3}},
      {{8, 3}, {1, 3}},
      {{2, 1, 3}, {2, 5, 1}},
      {{3, 1}, {1, 300}},
      {{1, 300}, {3, 1}},
      {{2, 1}, {1, 100}},
      {{1, 70}, {4, 1}},
      {{4, 1, 2}, {1, 70, 2}},
      {{2, 40}, {1, 40}},
      {{2, 3, 70}, {2, 1, 70}},
      {{2, 3, 600}, {2, 1, 600}},
      {{2, 65}, {2, 1}},
      {{4, 1, 2}, {1, 17, 2}},
      {{1, 2, 3}, {1, 2, 1, 5}},
      {{0, 3}, {1, 3}},
      {{2, 0}, {2, 1, 3}},
  };
  for (const auto& [dimsA, dimsB] : shapes)
    if (!everyComparisonMatches(dimsA, dimsB, random)) return;
}

// Random shapes with extents up to 20, so that runs, tiles, rows and
// sheets of every kind meet.
TEST(BroadcastWalkPacked, RandomShapes) {
  std::mt19937 random(20261221);
  for (int trial = 0; trial < 150; ++trial) {
    const size_t dimCount = 2 + random() % 4;
    Dims dimsA(dimCount), dimsB(dimCount);
    size_t count = 1;
    for (size_t d = 0; d < dimCount; ++d) {
      const mwSize extent = static_cast<mwSize>(random() % 3 == 0 ? 1 + random() % 20
                                                                 : 1 + random() % 4);
      const unsigned which = random() % 3;
      dimsA[d] = which == 1 ? 1 : extent;
      dimsB[d] = which == 2 ? 1 : extent;
      count *= extent;
    }
    if (count > 20000) continue;
    if (!everyComparisonMatches(dimsA, dimsB, random)) return;
  }
}

}  // namespace
