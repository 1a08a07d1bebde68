// Engine tests: broadcastWalk driven directly, with a recording element
// function, against a reference that computes every operand index.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/expansion_plan.h"
#include "engine/recording_walk.h"
#include "engine/walk_strategy.h"
#include "support/kelo_test_support.h"

namespace {

using kelo::ExpansionPlan;
using kelo::OperandCursor;
using kelo::ResultCursor;
using kelotest::bits;
using kelotest::Dims;
using kelotest::Seen;

mwSize padded(const Dims& dims, size_t d) {
  return d < dims.size() ? dims[d] : 1;
}

// For the k-th element of C in storage order: the index of A's element
// and of B's, from C's subscripts, with an operand's subscript held at 0
// where its extent is 1.
struct ReferenceIndices {
  std::vector<size_t> a, b;
};

ReferenceIndices referenceIndices(const Dims& dimsA, const Dims& dimsB) {
  const size_t dimCount = std::max(dimsA.size(), dimsB.size());
  Dims dimsC(dimCount);
  size_t count = 1;
  for (size_t d = 0; d < dimCount; ++d) {
    dimsC[d] = std::max(padded(dimsA, d), padded(dimsB, d));
    if (padded(dimsA, d) == 0 || padded(dimsB, d) == 0) dimsC[d] = 0;
    count *= static_cast<size_t>(dimsC[d]);
  }
  ReferenceIndices indices;
  for (size_t k = 0; k < count; ++k) {
    size_t rest = k, indexA = 0, indexB = 0, strideA = 1, strideB = 1;
    for (size_t d = 0; d < dimCount; ++d) {
      const size_t sub = rest % static_cast<size_t>(dimsC[d]);
      rest /= static_cast<size_t>(dimsC[d]);
      const size_t extentA = static_cast<size_t>(padded(dimsA, d));
      const size_t extentB = static_cast<size_t>(padded(dimsB, d));
      if (extentA != 1) indexA += sub * strideA;
      if (extentB != 1) indexB += sub * strideB;
      strideA *= extentA;
      strideB *= extentB;
    }
    indices.a.push_back(indexA);
    indices.b.push_back(indexB);
  }
  return indices;
}

size_t elementsOf(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  return count;
}

// Distinct values per plane, so every recorded value names its element.
std::vector<double> plane(size_t count, double base) {
  std::vector<double> values(count);
  for (size_t i = 0; i < count; ++i) values[i] = base + static_cast<double>(i);
  return values;
}

void freePlan(ExpansionPlan& plan) {
  mwSize* tables[] = {plan.lastA,   plan.lastB,   plan.extentC,
                      plan.lastC,   plan.strideA, plan.strideB,
                      plan.counter, plan.rewindA, plan.rewindB};
  for (mwSize* table : tables) mxFree(table);
}

ExpansionPlan planFor(const Dims& dimsA, const Dims& dimsB) {
  return kelo::buildExpansionPlan(static_cast<mwSize>(dimsA.size()),
                                  dimsA.data(),
                                  static_cast<mwSize>(dimsB.size()),
                                  dimsB.data());
}

constexpr uint64_t kSentinel = 0x7FF8DEAD0000BEEFULL;
constexpr unsigned char kSentinelByte = 0x5A;

// Runs the double-result walk for one complexity case and checks what the
// element function saw, in order, what C holds, and the plan afterwards.
template <bool complexA, bool complexB>
void checkDoubleWalk(const Dims& dimsA, const Dims& dimsB) {
  constexpr bool complexC = complexA || complexB;
  SCOPED_TRACE(::testing::Message() << "complexA " << complexA
                                    << " complexB " << complexB);
  const std::vector<double> reA = plane(elementsOf(dimsA), 1.0);
  const std::vector<double> imA = plane(elementsOf(dimsA), 1e6);
  const std::vector<double> reB = plane(elementsOf(dimsB), -1e6);
  const std::vector<double> imB = plane(elementsOf(dimsB), 1e9);
  const ReferenceIndices want = referenceIndices(dimsA, dimsB);
  const size_t count = want.a.size();

  ExpansionPlan plan = planFor(dimsA, dimsB);
  ASSERT_EQ(static_cast<size_t>(plan.elementCount), count);
  // One sentinel past the end of each plane of C.
  std::vector<double> reC(count + 1), imC(count + 1);
  std::memcpy(&reC[count], &kSentinel, sizeof kSentinel);
  std::memcpy(&imC[count], &kSentinel, sizeof kSentinel);

  // Re C names A's element and Im C B's.
  std::vector<Seen> seen;
  // An empty operand has no plane to read: a read would fault.
  const OperandCursor a{reA.empty() ? nullptr : reA.data(),
                        complexA && !imA.empty() ? imA.data() : nullptr};
  const OperandCursor b{reB.empty() ? nullptr : reB.data(),
                        complexB && !imB.empty() ? imB.data() : nullptr};
  const ResultCursor<double> c{reC.data(), complexC ? imC.data() : nullptr,
                               nullptr};
  kelotest::walkRecording<complexA, complexB>(plan, a, b, c, seen);

  ASSERT_EQ(seen.size(), count);
  for (size_t k = 0; k < count; ++k) {
    SCOPED_TRACE(::testing::Message() << "element " << k);
    ASSERT_EQ(bits(seen[k].reA), bits(reA[want.a[k]]));
    ASSERT_EQ(bits(seen[k].imA), bits(complexA ? imA[want.a[k]] : 0.0));
    ASSERT_EQ(bits(seen[k].reB), bits(reB[want.b[k]]));
    ASSERT_EQ(bits(seen[k].imB), bits(complexB ? imB[want.b[k]] : 0.0));
    ASSERT_EQ(bits(reC[k]), bits(reA[want.a[k]]));
    if (complexC) {
      ASSERT_EQ(bits(imC[k]), bits(reB[want.b[k]]));
    }
  }
  EXPECT_EQ(bits(reC[count]), kSentinel);
  EXPECT_EQ(bits(imC[count]), kSentinel);
  // A real C has no imaginary plane: nothing may be written there.
  if (!complexC) {
    for (size_t k = 0; k < count; ++k) ASSERT_EQ(bits(imC[k]), 0u);
  }
  for (mwSize d = 0; d < plan.dimCount; ++d) EXPECT_EQ(plan.counter[d], 0);
  freePlan(plan);
}

// The logical-result walk: one byte per element, Re A < Re B as the value.
template <bool complexA, bool complexB>
void checkLogicalWalk(const Dims& dimsA, const Dims& dimsB) {
  SCOPED_TRACE(::testing::Message() << "logical, complexA " << complexA
                                    << " complexB " << complexB);
  // Values that make Re A < Re B true and false in a pattern that depends
  // on both indices.
  std::vector<double> reA(elementsOf(dimsA)), imA(elementsOf(dimsA));
  std::vector<double> reB(elementsOf(dimsB)), imB(elementsOf(dimsB));
  for (size_t i = 0; i < reA.size(); ++i) reA[i] = static_cast<double>(i % 3);
  for (size_t i = 0; i < reB.size(); ++i) reB[i] = static_cast<double>(i % 5);
  for (size_t i = 0; i < imA.size(); ++i) imA[i] = 100.0 + i;
  for (size_t i = 0; i < imB.size(); ++i) imB[i] = 200.0 + i;
  const ReferenceIndices want = referenceIndices(dimsA, dimsB);
  const size_t count = want.a.size();

  ExpansionPlan plan = planFor(dimsA, dimsB);
  std::vector<mxLogical> bytesC(count + 1, kSentinelByte);
  const OperandCursor a{reA.empty() ? nullptr : reA.data(),
                        complexA && !imA.empty() ? imA.data() : nullptr};
  const OperandCursor b{reB.empty() ? nullptr : reB.data(),
                        complexB && !imB.empty() ? imB.data() : nullptr};
  const ResultCursor<mxLogical> c{bytesC.data(), nullptr, nullptr};
  std::vector<Seen> seen;
  kelotest::walkRecordingLogical<complexA, complexB>(plan, a, b, c, seen);

  EXPECT_EQ(seen.size(), count);
  bool imaginaryMatches = true;
  for (size_t k = 0; k < std::min(count, seen.size()); ++k)
    imaginaryMatches = imaginaryMatches &&
                       bits(seen[k].imA) == bits(complexA ? imA[want.a[k]] : 0.0) &&
                       bits(seen[k].imB) == bits(complexB ? imB[want.b[k]] : 0.0);
  EXPECT_TRUE(imaginaryMatches);
  for (size_t k = 0; k < count; ++k)
    ASSERT_EQ(bytesC[k], reA[want.a[k]] < reB[want.b[k]] ? 1 : 0)
        << "element " << k;
  EXPECT_EQ(bytesC[count], kSentinelByte);
  for (mwSize d = 0; d < plan.dimCount; ++d) EXPECT_EQ(plan.counter[d], 0);
  freePlan(plan);
}

void checkEveryCase(const Dims& dimsA, const Dims& dimsB) {
  checkDoubleWalk<false, false>(dimsA, dimsB);
  checkDoubleWalk<false, true>(dimsA, dimsB);
  checkDoubleWalk<true, false>(dimsA, dimsB);
  checkDoubleWalk<true, true>(dimsA, dimsB);
  checkLogicalWalk<false, false>(dimsA, dimsB);
  checkLogicalWalk<true, true>(dimsA, dimsB);
  checkLogicalWalk<false, true>(dimsA, dimsB);
}

std::string describe(const Dims& dims) {
  std::string text;
  for (size_t d = 0; d < dims.size(); ++d)
    text += (d ? "x" : "") + std::to_string(static_cast<long long>(dims[d]));
  return text;
}

// Shapes and the layout they make: which operands move within the run
// (A, B), its length, how often the row axis repeats it and how often the
// sheet axis repeats the rows (axes merge adjacent dimensions where both
// operands' steps continue), and the row passes per tile (0: sheets).
struct RunCase {
  Dims a, b;
  bool moveA, moveB;
  long long length, rowCount, sheetCount, tilePasses;
  const char* why;
};

const RunCase kRunCases[] = {
    {{4, 1}, {1, 5}, true, false, 4, 5, 1, 0, "A moves, B held: outer product"},
    {{1, 4}, {5, 1}, false, true, 5, 4, 1, 0, "B moves, A held"},
    {{3, 4}, {3, 1}, true, true, 3, 4, 1, 0, "both move, B stretched above"},
    {{3, 4, 2}, {1, 4, 2}, true, false, 3, 8, 1, 0,
     "B held along dimension 0 only; the two dimensions above merge"},
    {{1, 1, 4}, {3, 2, 4}, false, true, 6, 4, 1, 0,
     "A held over two dimensions that merge into one run"},
    {{2, 3, 4}, {2, 3, 1}, true, true, 6, 4, 1, 0, "two dimensions merge"},
    {{2, 3, 4, 5}, {2, 1, 4, 1}, true, true, 2, 3, 4, 20,
     "a short run: a tile of row passes, then the odometer"},
    {{2, 3, 4, 5, 2}, {2, 1, 4, 1, 2}, true, true, 2, 3, 4, 40, "deeper tile"},
    {{2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}, true, true, 2, 3, 4, 120,
     "the tile stops where its passes would pass 512"},
    {{1, 3}, {1, 1, 2}, true, false, 3, 2, 1, 0, "dimension 0 of extent 1"},
    {{1, 1, 3}, {1, 1, 1, 2}, true, false, 3, 2, 1, 0,
     "two leading dimensions of extent 1"},
    {{3, 1, 4}, {1, 1, 4}, true, false, 3, 4, 1, 0,
     "a dimension where both have extent 1 joins the run"},
    {{3, 1, 1, 2}, {3, 2}, true, true, 3, 2, 2, 2,
     "B shorter: padded extent 1 above its own dimensions"},
    {{5, 2, 1, 3}, {1, 2, 1, 3}, true, false, 5, 6, 1, 0,
     "a dimension of extent 1 inside a merged row axis"},
    {{2, 3, 4, 1, 5}, {2, 1, 4, 1, 5}, true, true, 2, 3, 20, 20,
     "the sheet axis merges across a dimension of extent 1"},
    {{1, 1}, {1, 1, 1}, true, true, 1, 1, 1, 0, "a single element"},
    {{6, 1}, {6, 1, 1, 1}, true, true, 6, 1, 1, 0, "the run covers all of C"},
    {{3, 1}, {1, 300}, true, false, 3, 300, 1, 0,
     "a short run in many rows: rows holding A still"},
    {{1, 300}, {3, 1}, false, true, 3, 300, 1, 0,
     "a short run in many rows: rows holding B still"},
    {{2, 40}, {1, 40}, true, false, 2, 40, 1, 0,
     "a short run in rows that both operands step through"},
    {{2, 3, 70}, {2, 1, 70}, true, true, 2, 3, 70, 70,
     "a short pass in 70 sheets: a tile of them"},
    {{2, 3, 600}, {2, 1, 600}, true, true, 2, 3, 600, 0,
     "a short pass in 600 sheets: too many for the tile"},
    {{2, 3, 2}, {1, 3, 2}, true, false, 2, 6, 1, 0,
     "rows merge, then one pass covers all of C"},
    {{2, 1, 3, 2}, {2, 4, 1, 2}, true, true, 2, 4, 3, 6,
     "a tile over sheets in which A and B take turns"},
    // Six to eight dimensions in which each operand moves and rests in
    // turn, so that the odometer advances and rewinds A and B along every
    // dimension it carries through.
    {{4, 1, 4, 1, 4, 1, 4, 1}, {1, 4, 1, 4, 1, 4, 1, 4}, true, false, 4, 4, 4, 256,
     "8-d, extents 4 against alternating 1"},
    {{1, 3, 1, 3, 1, 3, 1}, {3, 1, 3, 1, 3, 1, 3}, false, true, 3, 3, 3, 243,
     "7-d, B moving first"},
    {{70, 1, 3, 1, 2, 3}, {1, 2, 1, 3, 2, 1}, true, false, 70, 2, 3, 0,
     "6-d, long runs: the odometer moves dimensions 3 to 5"},
    {{1, 2, 1, 600, 1, 3}, {3, 1, 2, 1, 2, 1}, false, true, 3, 2, 2, 2,
     "6-d, a long axis in the middle"},
    {{2, 1, 2, 1, 600, 1, 2, 2}, {1, 2, 1, 2, 1, 3, 1, 2}, true, false, 2, 2, 2, 4,
     "8-d, the tile stopping at a long dimension"},
    {{3, 2, 1, 1, 2, 1, 2}, {3, 1, 2, 2, 1, 2, 2}, true, true, 3, 2, 4, 32,
     "7-d, both moving in the run, taking turns above"},
};

// The layout the walk takes for an element function with the given
// traits: the tile's passes where its strategy takes a tile, else 0.
struct LayoutSeen {
  kelo::Run run;
  kelo::Axis row, sheet;
  long long tilePasses;
};

LayoutSeen layoutFor(const Dims& dimsA, const Dims& dimsB, kelo::WalkTraits traits) {
  ExpansionPlan plan = planFor(dimsA, dimsB);
  kelo::WalkLayout layout = kelo::findWalkLayout(plan);
  const kelo::WalkStrategy strategy = kelo::chooseWalkStrategy(plan, layout, traits);
  kelo::prepareTile(plan, strategy, layout);
  freePlan(plan);
  return {layout.run, layout.row, layout.sheet, layout.tile.passes};
}

TEST(BroadcastWalkRuns, EveryRunVariantMatchesTheReference) {
  for (const RunCase& row : kRunCases) {
    SCOPED_TRACE(describe(row.a) + " with " + describe(row.b) + ": " + row.why);
    const LayoutSeen seen = layoutFor(row.a, row.b, {false, false, false, false, false});
    EXPECT_EQ(seen.run.moveA, row.moveA);
    EXPECT_EQ(seen.run.moveB, row.moveB);
    EXPECT_EQ(seen.run.length, row.length);
    EXPECT_EQ(seen.row.count, row.rowCount);
    EXPECT_EQ(seen.sheet.count, row.sheetCount);
    if (!kelo::kForcePlainWalk) {
      EXPECT_EQ(seen.tilePasses, row.tilePasses);
    }
    checkEveryCase(row.a, row.b);
  }
}

// Where comparisons pack, runs of 2 or 4 take a tile of runs, but only
// where it reaches as far as the rows and sheets would: the odometer must
// not move more often than it does for the sheets.
TEST(BroadcastWalkRuns, TileOfRunsOnlyWhereItSpansTheSheets) {
  const RunCase cases[] = {
      {{2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}, true, true, 2, 3, 4, 360,
       "runs of 2: 360 of them in a tile"},
      {{4, 3, 5}, {4, 1, 5}, true, true, 4, 3, 5, 15, "runs of 4"},
      {{2, 3, 600}, {2, 1, 600}, true, true, 2, 3, 600, 0,
       "a tile of 3 runs would end below the 600 sheets: rows and sheets"},
      {{3, 4, 5}, {3, 1, 5}, true, true, 3, 4, 5, 5,
       "runs of 3 do not pack whole: a tile of row passes"},
  };
  for (const RunCase& row : cases) {
    SCOPED_TRACE(describe(row.a) + " with " + describe(row.b) + ": " + row.why);
    const LayoutSeen seen = layoutFor(row.a, row.b, {kelo::kPackedComparisons, false, false, false, true});
    EXPECT_EQ(seen.run.length, row.length);
    EXPECT_EQ(seen.row.count, row.rowCount);
    EXPECT_EQ(seen.sheet.count, row.sheetCount);
    if (kelo::kPackedComparisons && !kelo::kForcePlainWalk) {
      EXPECT_EQ(seen.tilePasses, row.tilePasses);
    }
  }
}

// An empty C: nothing applied, nothing written, no operand read (the empty
// operand's planes are null), counters left at 0.
TEST(BroadcastWalkRuns, EmptyResultTouchesNothing) {
  const std::pair<Dims, Dims> shapes[] = {
      {{0, 3}, {1, 3}}, {{1, 3}, {0, 3}}, {{0, 3}, {0, 1}},
      {{4, 0, 2}, {4, 1, 1}}, {{3, 1}, {1, 0}}};
  for (const auto& [dimsA, dimsB] : shapes) {
    SCOPED_TRACE(describe(dimsA) + " with " + describe(dimsB));
    checkEveryCase(dimsA, dimsB);
  }
}

// Random shapes up to five dimensions, extents 1 to 4 with operands
// stretched at random, so that runs, rows and carries mix freely.
TEST(BroadcastWalkRuns, RandomShapesMatchTheReference) {
  std::mt19937 random(20261221);
  for (int trial = 0; trial < 300; ++trial) {
    const size_t dimCount = 2 + random() % 4;
    Dims dimsA(dimCount), dimsB(dimCount);
    for (size_t d = 0; d < dimCount; ++d) {
      const mwSize extent = static_cast<mwSize>(1 + random() % 4);
      const unsigned which = random() % 4;
      dimsA[d] = which == 1 ? 1 : extent;
      dimsB[d] = which == 2 ? 1 : extent;
      if (which == 3) dimsA[d] = dimsB[d] = 1;
    }
    // Sometimes one operand has fewer dimensions.
    if (random() % 3 == 0) dimsB.resize(2 + random() % (dimCount - 1));
    SCOPED_TRACE(describe(dimsA) + " with " + describe(dimsB));
    checkEveryCase(dimsA, dimsB);
  }
}

}  // namespace
