// Gateway tests: sameDims and needsExpansion on dimension vectors the
// stand-in host would never hand out (trailing 1s, counts of 0), where
// the loader cannot reach them.
#include <vector>

#include <gtest/gtest.h>

#include "gateway/route.h"
#include "support/kelo_test_support.h"

namespace {

using kelotest::Dims;

TEST(RoutePredicates, SameDimsComparesTheFirstNEntriesOnly) {
  const Dims a{3, 4, 5}, b{3, 4, 6};
  EXPECT_TRUE(kelo::sameDims(0, a.data(), b.data()));
  EXPECT_TRUE(kelo::sameDims(2, a.data(), b.data()));
  EXPECT_FALSE(kelo::sameDims(3, a.data(), b.data()));
  const Dims c{2, 3}, d{3, 3};
  EXPECT_FALSE(kelo::sameDims(2, c.data(), d.data())) << "first entry differs";
}

struct ExpansionRow {
  Dims a, b;
  bool expected;
  const char* why;
};

const ExpansionRow kRows[] = {
    {{1, 1}, {3, 4}, false, "A is 1-by-1"},
    {{3, 4}, {1, 1}, false, "B is 1-by-1"},
    {{3, 4}, {3, 4}, false, "same shape"},
    {{3, 4}, {3, 5}, true, "same count, different extents"},
    {{2, 3, 1}, {2, 3}, true, "counts differ, whatever the extents"},
    {{2, 3}, {2, 3, 1}, true, "counts differ, the other way"},
    {{1, 1, 1}, {3, 4}, true, "three dimensions of 1 are not a 1-by-1"},
    {{3, 4}, {1, 1, 1}, true, "the same for B"},
    {{0, 0}, {0, 0}, false, "same empty shape"},
};

TEST(RoutePredicates, NeedsExpansionIsTheNegationOfTheFallbackConditions) {
  for (const ExpansionRow& row : kRows) {
    SCOPED_TRACE(kelotest::shapeText(row.a) + " with " +
                 kelotest::shapeText(row.b) + ": " + row.why);
    EXPECT_EQ(kelo::needsExpansion(static_cast<mwSize>(row.a.size()),
                                   row.a.data(),
                                   static_cast<mwSize>(row.b.size()),
                                   row.b.data()),
              row.expected);
  }
}

}  // namespace
