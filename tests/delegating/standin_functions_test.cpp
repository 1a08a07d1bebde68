// Delegating route tests: the stand-in host's own functions, called through
// the delegating deliverables on equal shapes and on an expanding pair.
// These are the stand-in's answers from the functions' documented
// behaviour; in a real host the host's own answer comes back.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gateway/gateway_test_support.h"

namespace {

using kelotest::Arrays;
using kelotest::bitsOf;
using kelotest::Call;
using kelotest::Dims;
using kelotest::NothingLeftAllocated;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct ValueRow {
  const char* function;
  double a, b, expected;
  const char* rule;
};

const ValueRow kValues[] = {
    {"max", kNaN, 1, 1, "max leaves NaN out"},
    {"max", -2, kNaN, -2, "max leaves NaN out, either side"},
    {"max", kNaN, kNaN, kNaN, "max of two NaN is NaN"},
    {"min", kNaN, 3, 3, "min leaves NaN out"},
    {"min", -kInf, 3, -kInf, "min of -Inf"},
    {"rem", 5, 0, kNaN, "rem(x, 0) is NaN"},
    {"rem", -5, 3, -2, "rem takes the sign of x"},
    {"mod", 5, 0, 5, "mod(x, 0) is x"},
    {"mod", -5, 3, 1, "mod takes the sign of y"},
    {"mod", 5, -3, -1, "mod takes the sign of y, negative"},
    {"mod", 6, 3, 0, "mod of a multiple is 0"},
    {"atan2", 1, -1, std::atan2(1.0, -1.0), "atan2 from the C library"},
    {"hypot", 3, 4, 5, "hypot from the C library"},
    {"hypot", kInf, kNaN, kInf, "hypot of Inf and NaN is Inf"},
    {"power", 2, 0.5, std::pow(2.0, 0.5), "pow from the C library"},
    {"power", -8, 1.0 / 3, std::pow(-8.0, 1.0 / 3), "the stand-in's real pow: NaN"},
    {"and", 2, 0, 0, "and"},
    {"and", -1, 0.5, 1, "and: non-zero is true"},
    {"or", 0, 0, 0, "or"},
    {"or", 0, -0.0, 0, "or: -0 is false"},
    {"xor", 1, 1, 0, "xor"},
    {"xor", 0, 3, 1, "xor"},
};

bool isLogicalFunction(const std::string& name) {
  return name == "and" || name == "or" || name == "xor";
}

// Each row as a 1-by-1 pair (no expansion: the host answers the call as
// given) and as a 2-by-1 column against a 1-by-3 row (expanded by copy).
TEST(StandInFunctions, AnswerByTheirDocumentedBehaviour) {
  NothingLeftAllocated nothingLeft;
  for (const ValueRow& row : kValues) {
    SCOPED_TRACE(std::string(row.function) + ": " + row.rule);
    Arrays arrays;
    const mxArray* scalarA = arrays(kelotest::realArray({1, 1}, {row.a}));
    const mxArray* scalarB = arrays(kelotest::realArray({1, 1}, {row.b}));
    const mxArray* columnA = arrays(kelotest::realArray({2, 1}, {row.a, row.a}));
    const mxArray* rowB = arrays(kelotest::realArray({1, 3}, {row.b, row.b, row.b}));
    for (const auto& pair : {std::make_pair(scalarA, scalarB),
                             std::make_pair(columnA, rowB)}) {
      Call call(row.function, {pair.first, pair.second});
      ASSERT_TRUE(call.result.ok) << call.result.message;
      const size_t count = mxGetNumberOfElements(call.output());
      if (isLogicalFunction(row.function)) {
        ASSERT_EQ(mxGetClassID(call.output()), mxLOGICAL_CLASS);
        EXPECT_EQ(kelotest::logicalBytes(call.output()),
                  std::vector<unsigned char>(count, row.expected != 0 ? 1 : 0));
      } else if (std::isnan(row.expected)) {
        // The NaN's sign is the processor's (fmod gives -NaN on x86).
        for (double value : kelotest::realPlane(call.output()))
          EXPECT_TRUE(std::isnan(value)) << value;
      } else {
        ASSERT_EQ(mxGetClassID(call.output()), mxDOUBLE_CLASS);
        EXPECT_EQ(bitsOf(kelotest::realPlane(call.output())),
                  bitsOf(std::vector<double>(count, row.expected)));
      }
    }
  }
}

TEST(StandInFunctions, LogicalFunctionsTakeLogicalOperandsAndRejectNaN) {
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  mxArray* flags = arrays(mxCreateLogicalArray(2, Dims{2, 1}.data()));
  mxGetLogicals(flags)[0] = 1;
  mxGetLogicals(flags)[1] = 0;
  const mxArray* values = arrays(kelotest::realArray({1, 2}, {1, 0}));
  Call both("and", {flags, values});
  ASSERT_TRUE(both.result.ok) << both.result.message;
  EXPECT_EQ(kelotest::logicalBytes(both.output()),
            (std::vector<unsigned char>{1, 0, 0, 0}));
  const mxArray* withNaN = arrays(kelotest::realArray({1, 2}, {1, kNaN}));
  for (const char* name : {"and", "or", "xor"}) {
    Call call(name, {flags, withNaN});
    EXPECT_FALSE(call.result.ok);
    EXPECT_EQ(call.result.message,
              std::string("builtin ") + name + ": NaN's cannot be converted to logicals.");
  }
}

}  // namespace
