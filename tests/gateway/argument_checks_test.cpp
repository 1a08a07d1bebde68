// Gateway tests: the two argument checks of every deliverable, their
// order, and that a refused call reads no input and creates nothing.
#include <gtest/gtest.h>

#include "gateway/gateway_test_support.h"

namespace {

using kelohost::EventKind;
using kelotest::allOperators;
using kelotest::Arrays;
using kelotest::Call;
using kelotest::NothingLeftAllocated;

constexpr const char* kInputs = "Incorrect number of inputs.";
constexpr const char* kOutputs = "Too many output arguments.";

struct CountsRow {
  int nrhs;
  int nlhs;
  const char* message;  // null: the call passes both checks
};

const CountsRow kCounts[] = {
    {0, 1, kInputs},  {1, 0, kInputs},  {1, 1, kInputs},
    {3, 1, kInputs},  {4, 0, kInputs},
    // A call that breaks both rules reports the inputs.
    {1, 2, kInputs},  {3, 3, kInputs},  {0, 5, kInputs},
    {2, 2, kOutputs}, {2, 3, kOutputs},
    {2, 0, nullptr},  {2, 1, nullptr},
};

TEST(ArgumentChecks, InputsFirstThenOutputsInEveryDeliverable) {
  NothingLeftAllocated nothingLeft;
  Arrays arrays;
  const mxArray* operands[] = {arrays(kelotest::countingArray({3, 1})),
                               arrays(kelotest::countingArray({1, 4})),
                               arrays(kelotest::countingArray({3, 4})),
                               arrays(kelotest::countingArray({1, 1}))};
  for (const std::string& op : allOperators()) {
    for (const CountsRow& row : kCounts) {
      SCOPED_TRACE("kelo_" + op + " nrhs " + std::to_string(row.nrhs) +
                   " nlhs " + std::to_string(row.nlhs));
      Call call(op, {operands, operands + row.nrhs}, row.nlhs);
      if (row.message == nullptr) {
        EXPECT_TRUE(call.result.ok) << call.result.message;
        EXPECT_NE(call.output(), nullptr);
        continue;
      }
      EXPECT_FALSE(call.result.ok);
      EXPECT_EQ(call.result.message, row.message);
      // The error is all the call did: no query, no allocation, no array.
      ASSERT_EQ(kelohost::hostLog().size(), 1u);
      EXPECT_EQ(kelohost::hostLog()[0].kind, EventKind::Error);
      EXPECT_EQ(kelohost::hostLog()[0].slot0, nullptr);
      EXPECT_TRUE(call.result.outputs.empty());
      kelotest::expectReclaimed(call.result, 0, 0);
    }
  }
}

}  // namespace
