// Engine tests: buildExpansionPlan's tables, its compatibility rule, and
// the order of frees before each of its two errors, seen in the host log.
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/plan_in_call.h"

namespace {

using kelohost::EventKind;
using kelotest::buildInCall;
using kelotest::Dims;
using kelotest::loggedHandles;
using kelotest::PlanBuild;
using kelotest::shapeText;

constexpr const char* kIncompatible = "Array dimensions are not appropriate.";
constexpr const char* kTooMany = "Result has too many elements.";

struct PlanTables {
  Dims extentC, lastC, lastA, strideA, rewindA, lastB, strideB, rewindB;
};

void expectTables(const PlanBuild& build, mwSize elementCount,
                  const PlanTables& want) {
  ASSERT_TRUE(build.call.ok) << build.call.message;
  const kelotest::PlanCopy& plan = build.plan;
  EXPECT_EQ(plan.dimCount, static_cast<mwSize>(want.extentC.size()));
  EXPECT_EQ(plan.elementCount, elementCount);
  EXPECT_EQ(plan.extentC, want.extentC);
  EXPECT_EQ(plan.lastC, want.lastC);
  EXPECT_EQ(plan.lastA, want.lastA);
  EXPECT_EQ(plan.strideA, want.strideA);
  EXPECT_EQ(plan.rewindA, want.rewindA);
  EXPECT_EQ(plan.lastB, want.lastB);
  EXPECT_EQ(plan.strideB, want.strideB);
  EXPECT_EQ(plan.rewindB, want.rewindB);
  EXPECT_EQ(plan.counter, Dims(want.extentC.size(), 0));
}

// A successful build frees nothing itself: the nine tables are the call's
// and the host reclaims them when it ends.
void expectTablesLeftToTheHost(const PlanBuild& build) {
  EXPECT_EQ(loggedHandles(EventKind::Malloc).size(), 9u);
  EXPECT_TRUE(loggedHandles(EventKind::Free).empty());
  EXPECT_EQ(build.call.blocksReclaimed, 9u);
}

TEST(ExpansionPlan, ColumnWithRow) {
  const PlanBuild build = buildInCall({3, 1}, {1, 4});
  expectTables(build, 12,
               {{3, 4}, {2, 3}, {2, 0}, {1, 3}, {2, 0}, {0, 3}, {1, 1}, {0, 3}});
  expectTablesLeftToTheHost(build);
}

TEST(ExpansionPlan, DimensionCountsDiffer) {
  const PlanBuild build = buildInCall({2, 3, 4}, {2, 1});
  expectTables(build, 24,
               {{2, 3, 4}, {1, 2, 3},
                {1, 2, 3}, {1, 2, 6}, {1, 4, 18},
                {1, 0, 0}, {1, 2, 2}, {1, 0, 0}});
  expectTablesLeftToTheHost(build);
}

TEST(ExpansionPlan, OperandsSwappedSwapTheirTables) {
  const PlanBuild build = buildInCall({2, 1}, {2, 3, 4});
  expectTables(build, 24,
               {{2, 3, 4}, {1, 2, 3},
                {1, 0, 0}, {1, 2, 2}, {1, 0, 0},
                {1, 2, 3}, {1, 2, 6}, {1, 4, 18}});
}

TEST(ExpansionPlan, BothExtentsOneGiveAStillDimension) {
  const PlanBuild build = buildInCall({3, 1, 2}, {1, 1, 2});
  expectTables(build, 6,
               {{3, 1, 2}, {2, 0, 1},
                {2, 0, 1}, {1, 3, 3}, {2, 0, 3},
                {0, 0, 1}, {1, 1, 1}, {0, 0, 1}});
}

// Every row of the compatibility rule, placed in each of three dimensions
// while the other two are 2 in both operands.
struct CompatibilityRow {
  mwSize a, b;
  bool compatible;
  mwSize c;
  const char* rule;
};

const CompatibilityRow kCompatibility[] = {
    {0, 0, true, 0, "equal extents, 0 against 0"},
    {1, 1, true, 1, "equal extents, 1 against 1"},
    {5, 5, true, 5, "equal extents"},
    {1, 4, true, 4, "A's extent 1 stretches"},
    {1, 0, true, 0, "A's extent 1 against 0: C empty"},
    {4, 1, true, 4, "B's extent 1 stretches"},
    {0, 1, true, 0, "0 against B's extent 1: C empty"},
    {0, 2, false, 0, "0 against 2"},
    {0, 7, false, 0, "0 against 7"},
    {2, 0, false, 0, "2 against 0"},
    {2, 3, false, 0, "different extents, both above 1"},
    {5, 4, false, 0, "different extents, both above 1"},
};

// Tables as the definitions give them, for shapes whose products fit.
PlanTables tablesByDefinition(const Dims& a, const Dims& b, const Dims& c) {
  PlanTables t;
  mwSize strideA = 1, strideB = 1;
  for (size_t d = 0; d < c.size(); ++d) {
    t.extentC.push_back(c[d]);
    t.lastC.push_back(c[d] - 1);
    t.lastA.push_back(a[d] - 1);
    t.strideA.push_back(strideA);
    t.rewindA.push_back(strideA * (a[d] - 1));
    t.lastB.push_back(b[d] - 1);
    t.strideB.push_back(strideB);
    t.rewindB.push_back(strideB * (b[d] - 1));
    strideA *= a[d];
    strideB *= b[d];
  }
  return t;
}

void expectRefusedAfterFreeingInOrder(const PlanBuild& build,
                                      const char* message) {
  EXPECT_FALSE(build.built);
  EXPECT_FALSE(build.call.ok);
  EXPECT_EQ(build.call.message, message);
  const std::vector<const void*> obtained = loggedHandles(EventKind::Malloc);
  EXPECT_EQ(obtained.size(), 9u);
  EXPECT_EQ(loggedHandles(EventKind::Free), obtained)
      << "tables freed in the order obtained";
  const std::vector<kelohost::HostEvent>& log = kelohost::hostLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().kind, EventKind::Error) << "the message comes last";
  EXPECT_EQ(loggedHandles(EventKind::Error).size(), 1u);
  EXPECT_EQ(log.size(), 19u) << "nothing but 9 mallocs, 9 frees, the error";
  EXPECT_EQ(build.call.blocksReclaimed, 0u);
}

TEST(ExpansionPlan, CompatibilityRuleInEveryDimension) {
  for (const CompatibilityRow& row : kCompatibility) {
    for (size_t d = 0; d < 3; ++d) {
      Dims a{2, 2, 2}, b{2, 2, 2}, c{2, 2, 2};
      a[d] = row.a;
      b[d] = row.b;
      c[d] = row.c;
      SCOPED_TRACE(shapeText(a) + " with " + shapeText(b) + ": " + row.rule);
      const PlanBuild build = buildInCall(a, b);
      if (row.compatible && row.c != 0) {
        expectTables(build, 4 * row.c, tablesByDefinition(a, b, c));
      } else if (row.compatible) {
        // An empty C is never walked: its strides and rewinds are unused
        // (and stand at 0 where the product would pass an unsigned type).
        ASSERT_TRUE(build.call.ok) << build.call.message;
        const PlanTables want = tablesByDefinition(a, b, c);
        EXPECT_EQ(build.plan.elementCount, 0);
        EXPECT_EQ(build.plan.extentC, want.extentC);
        EXPECT_EQ(build.plan.lastC, want.lastC);
        EXPECT_EQ(build.plan.lastA, want.lastA);
        EXPECT_EQ(build.plan.lastB, want.lastB);
        EXPECT_EQ(build.plan.counter, Dims(3, 0));
      } else {
        expectRefusedAfterFreeingInOrder(build, kIncompatible);
      }
    }
  }
}

TEST(ExpansionPlan, EmptyResultsFromTheEdgeCases) {
  const struct {
    Dims a, b;
  } cases[] = {{{0, 3}, {1, 3}}, {{1, 3}, {0, 3}}, {{0, 3}, {0, 1}}};
  for (const auto& shapes : cases) {
    SCOPED_TRACE(shapeText(shapes.a) + " with " + shapeText(shapes.b));
    const PlanBuild build = buildInCall(shapes.a, shapes.b);
    ASSERT_TRUE(build.call.ok) << build.call.message;
    EXPECT_EQ(build.plan.extentC, (Dims{0, 3}));
    EXPECT_EQ(build.plan.elementCount, 0);
  }
}

// The build stops at the first incompatible dimension. The vectors given
// claim one dimension more than they hold, so reading past the failing
// dimension is an out-of-bounds read that the sanitizer build reports.
TEST(ExpansionPlan, RefusesAtTheFirstIncompatibleDimension) {
  const struct {
    Dims a, b;
    const char* where;
  } cases[] = {
      {{3, 4}, {3, 5}, "dimension 1, after dimension 0 passed"},
      {{2, 3}, {3, 2}, "dimension 0"},
      {{3, 4, 2}, {3, 4, 5}, "dimension 2, after two compatible ones"},
      {{0, 3}, {2, 3}, "0 against 2 in dimension 0"},
      {{2, 3}, {0, 3}, "2 against 0 in dimension 0"},
  };
  for (const auto& shapes : cases) {
    SCOPED_TRACE(shapeText(shapes.a) + " with " + shapeText(shapes.b) +
                 ": " + shapes.where);
    expectRefusedAfterFreeingInOrder(buildInCall(shapes.a, shapes.b),
                                     kIncompatible);
  }
  const std::vector<mwSize> a{3, 4}, b{3, 5};
  PlanBuild build;
  build.call = kelotest::inHostCall([&] {
    kelo::buildExpansionPlan(3, a.data(), 3, b.data());
    build.built = true;
  });
  expectRefusedAfterFreeingInOrder(build, kIncompatible);
}

constexpr mwSize kMaxExtent = std::numeric_limits<mwSize>::max();
// Half the bits of the host's type: the square of this no longer fits.
constexpr mwSize kHalfWidth = mwSize{1} << (sizeof(mwSize) * 4);

TEST(ExpansionPlan, ElementCountAtTheTypesLimitIsAccepted) {
  const PlanBuild build = buildInCall({kMaxExtent, 1}, {1, 1, 1});
  ASSERT_TRUE(build.call.ok) << build.call.message;
  EXPECT_EQ(build.plan.elementCount, kMaxExtent);
  EXPECT_EQ(build.plan.strideA, (Dims{1, kMaxExtent, kMaxExtent}));
}

TEST(ExpansionPlan, ElementCountPastTheTypeIsRefusedAfterFreeing) {
  const struct {
    Dims a, b;
  } cases[] = {
      {{kMaxExtent, 1}, {1, 2}},
      {{kHalfWidth, 1}, {1, kHalfWidth}},
      {{kHalfWidth, 1, 3}, {1, kHalfWidth / 2, 1}},
      // The count passes the type before the last dimension, whose
      // extent 1 brings nothing back.
      {{kHalfWidth, kHalfWidth, 1}, {1, 1, 1}},
  };
  for (const auto& shapes : cases) {
    SCOPED_TRACE(shapeText(shapes.a) + " with " + shapeText(shapes.b));
    expectRefusedAfterFreeingInOrder(buildInCall(shapes.a, shapes.b),
                                     kTooMany);
  }
}

// An operand with an extent of 0 makes C empty whatever its other extents
// multiply to; strides and rewinds above them must not overflow (signed
// overflow is reported by the sanitizer build).
TEST(ExpansionPlan, ZeroExtentWithHugeExtentsGivesAnEmptyResult) {
  const struct {
    Dims a, b;
    Dims c;
  } cases[] = {
      {{kHalfWidth, kHalfWidth, 0}, {1, kHalfWidth, 0},
       {kHalfWidth, kHalfWidth, 0}},
      {{kHalfWidth, kHalfWidth, 0, kHalfWidth}, {1, 1, 1, 1},
       {kHalfWidth, kHalfWidth, 0, kHalfWidth}},
      {{kMaxExtent, 0}, {kMaxExtent, 1, kMaxExtent},
       {kMaxExtent, 0, kMaxExtent}},
      {{0, kHalfWidth, kHalfWidth}, {1, kHalfWidth, 1},
       {0, kHalfWidth, kHalfWidth}},
  };
  for (const auto& shapes : cases) {
    SCOPED_TRACE(shapeText(shapes.a) + " with " + shapeText(shapes.b));
    const PlanBuild build = buildInCall(shapes.a, shapes.b);
    ASSERT_TRUE(build.call.ok) << build.call.message;
    EXPECT_EQ(build.plan.extentC, shapes.c);
    EXPECT_EQ(build.plan.elementCount, 0);
    EXPECT_EQ(build.plan.counter, Dims(shapes.c.size(), 0));
  }
}

}  // namespace
