// Engine tests: the order in which broadcastWalk visits A and B. Each
// operand plane holds its own element indices, so a recording element
// function sees the read positions; C records them back in storage order.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/plan_in_call.h"
#include "engine/recording_walk.h"
#include "engine/reference_order.h"

namespace {

using kelo::OperandCursor;
using kelo::ResultCursor;
using kelotest::bits;
using kelotest::Dims;
using kelotest::ReferenceOrder;
using kelotest::referenceOrder;
using kelotest::shapeText;

// What the walk did, as element indices of A and B per element of C.
struct WalkSeen {
  std::vector<size_t> indexA, indexB;  // from the element function's values
  bool imagFollowsReal = true;         // a complex operand's Im matched Re
  bool storedInOrder = true;           // C holds the indices element by element
  bool sentinelKept = true;            // nothing written past C's end
  bool countersBackAtZero = true;
};

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

// Re of element i is i; Im is i + 0.5, so Im names the same element.
std::vector<double> indexPlane(size_t count, double offset) {
  std::vector<double> plane(count);
  for (size_t i = 0; i < count; ++i) plane[i] = static_cast<double>(i) + offset;
  return plane;
}

constexpr uint64_t kSentinel = 0x7FF80000C0FFEE00ULL;
constexpr mxLogical kSentinelByte = 0x77;

// One walk inside a host call, for one complexity case and one result
// plane type (double, or logical when logicalC).
template <bool complexA, bool complexB, bool logicalC>
WalkSeen walk(const Dims& dimsA, const Dims& dimsB) {
  constexpr bool complexC = !logicalC && (complexA || complexB);
  const std::vector<double> reA = indexPlane(elementsOf(dimsA), 0.0);
  const std::vector<double> imA = indexPlane(elementsOf(dimsA), 0.5);
  const std::vector<double> reB = indexPlane(elementsOf(dimsB), 0.0);
  const std::vector<double> imB = indexPlane(elementsOf(dimsB), 0.5);
  WalkSeen seen;
  std::vector<kelotest::Seen> applied;
  const kelohost::CallResult call = kelotest::inHostCall([&] {
    kelo::ExpansionPlan plan = kelo::buildExpansionPlan(
        static_cast<mwSize>(dimsA.size()), dimsA.data(),
        static_cast<mwSize>(dimsB.size()), dimsB.data());
    const size_t count = static_cast<size_t>(plan.elementCount);
    const OperandCursor a{reA.data(), complexA ? imA.data() : nullptr};
    const OperandCursor b{reB.data(), complexB ? imB.data() : nullptr};
    if constexpr (logicalC) {
      // The byte stored is Re A < Re B, A's index against B's.
      std::vector<mxLogical> bytesC(count + 1, kSentinelByte);
      kelotest::walkRecordingLogical<complexA, complexB>(
          plan, a, b, ResultCursor<mxLogical>{bytesC.data(), nullptr, nullptr}, applied);
      for (size_t k = 0; k < std::min(count, applied.size()); ++k)
        if (bytesC[k] != (applied[k].reA < applied[k].reB ? 1 : 0))
          seen.storedInOrder = false;
      seen.sentinelKept = bytesC[count] == kSentinelByte;
    } else {
      // Re C takes A's index and Im C B's.
      std::vector<double> reC(count + 1), imC(count + 1);
      std::memcpy(&reC[count], &kSentinel, sizeof kSentinel);
      std::memcpy(&imC[count], &kSentinel, sizeof kSentinel);
      kelotest::walkRecording<complexA, complexB>(
          plan, a, b,
          ResultCursor<double>{reC.data(), complexC ? imC.data() : nullptr, nullptr},
          applied);
      for (size_t k = 0; k < std::min(count, applied.size()); ++k) {
        if (reC[k] != applied[k].reA) seen.storedInOrder = false;
        if (complexC && imC[k] != applied[k].reB) seen.storedInOrder = false;
      }
      seen.sentinelKept = bits(reC[count]) == kSentinel &&
                          bits(imC[count]) == kSentinel;
    }
    for (mwSize d = 0; d < plan.dimCount; ++d)
      if (plan.counter[d] != 0) seen.countersBackAtZero = false;
  });
  EXPECT_TRUE(call.ok) << call.message;
  for (const kelotest::Seen& values : applied) {
    seen.indexA.push_back(static_cast<size_t>(values.reA));
    seen.indexB.push_back(static_cast<size_t>(values.reB));
    if (complexA && bits(values.imA) != bits(values.reA + 0.5)) seen.imagFollowsReal = false;
    if (complexB && bits(values.imB) != bits(values.reB + 0.5)) seen.imagFollowsReal = false;
  }
  return seen;
}

void expectOrder(const WalkSeen& seen, const std::vector<size_t>& indexA,
                 const std::vector<size_t>& indexB) {
  EXPECT_EQ(seen.indexA, indexA);
  EXPECT_EQ(seen.indexB, indexB);
  EXPECT_TRUE(seen.imagFollowsReal);
  EXPECT_TRUE(seen.storedInOrder);
  EXPECT_TRUE(seen.sentinelKept);
  EXPECT_TRUE(seen.countersBackAtZero);
}

// Every complexity case, with a double and with a logical C.
void expectOrderInEveryCase(const Dims& dimsA, const Dims& dimsB,
                            const std::vector<size_t>& indexA,
                            const std::vector<size_t>& indexB) {
  SCOPED_TRACE(shapeText(dimsA) + " with " + shapeText(dimsB));
  expectOrder(walk<false, false, false>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<false, true, false>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<true, false, false>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<true, true, false>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<false, false, true>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<false, true, true>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<true, false, true>(dimsA, dimsB), indexA, indexB);
  expectOrder(walk<true, true, true>(dimsA, dimsB), indexA, indexB);
}

TEST(BroadcastWalkOrder, ColumnWithRow) {
  // Element (i, j) of C reads element i of A and element j of B.
  expectOrderInEveryCase({3, 1}, {1, 4},
                         {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2},
                         {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
}

TEST(BroadcastWalkOrder, ShorterOperandAlternates) {
  std::vector<size_t> indexA(24), indexB(24);
  for (size_t k = 0; k < 24; ++k) {
    indexA[k] = k;
    indexB[k] = k % 2;
  }
  expectOrderInEveryCase({2, 3, 4}, {2, 1}, indexA, indexB);
  expectOrderInEveryCase({2, 1}, {2, 3, 4}, indexB, indexA);
}

TEST(BroadcastWalkOrder, DimensionZeroOfExtentOne) {
  // C is 1-by-3-by-2: A follows dimension 1, B dimension 2.
  expectOrderInEveryCase({1, 3}, {1, 1, 2}, {0, 1, 2, 0, 1, 2},
                         {0, 0, 0, 1, 1, 1});
  // A dimension of extent 1 in both, between two that move.
  expectOrderInEveryCase({2, 1, 2}, {1, 1, 2}, {0, 1, 2, 3}, {0, 0, 1, 1});
}

// An empty C applies nothing, writes nothing (the sentinel at C's first
// element survives) and leaves the counters at 0.
TEST(BroadcastWalkOrder, EmptyResultVisitsNothing) {
  const struct {
    Dims a, b;
  } cases[] = {{{0, 3}, {1, 3}}, {{1, 3}, {0, 3}}, {{0, 3}, {0, 1}},
               {{3, 1, 0}, {1, 4}}, {{3, 1}, {1, 4, 2, 0}}};
  for (const auto& shapes : cases) expectOrderInEveryCase(shapes.a, shapes.b, {}, {});
}

// Random compatible shapes of 2 to 6 dimensions, counts differing at
// random, extents 0 to 3 (0 rarely), each operand stretched at random.
TEST(BroadcastWalkOrder, RandomShapesMatchTheReference) {
  std::mt19937 random(0x6b656c6f);
  for (int trial = 0; trial < 250; ++trial) {
    const size_t dimCount = 2 + random() % 5;
    Dims dimsA(dimCount), dimsB(dimCount);
    for (size_t d = 0; d < dimCount; ++d) {
      const mwSize extent = random() % 12 == 0 ? 0 : 1 + random() % 3;
      switch (random() % 4) {
        case 0: dimsA[d] = dimsB[d] = extent; break;
        case 1: dimsA[d] = 1; dimsB[d] = extent; break;
        case 2: dimsA[d] = extent; dimsB[d] = 1; break;
        default: dimsA[d] = dimsB[d] = 1; break;
      }
    }
    Dims& shorter = random() % 2 ? dimsA : dimsB;
    if (random() % 3 == 0) shorter.resize(2 + random() % (dimCount - 1));
    const ReferenceOrder want = referenceOrder(dimsA, dimsB);
    expectOrderInEveryCase(dimsA, dimsB, want.indexA, want.indexB);
    if (HasFailure()) break;
  }
}

}  // namespace
