// Kernel tests: the real-result collapse after two complex operands, seen
// through the deliverables: when it happens, the order of its host calls,
// and where it never happens.
#include <algorithm>

#include "kernels/kernel_test_support.h"

namespace {

using kelohost::EventKind;
using kelohost::HostEvent;
using kelotest::Answer;
using kelotest::callOperator;
using kelotest::kInf;
using kelotest::kMinSubnormal;
using kelotest::kNaN;
using kelotest::Operand;

// The operators with double results.
#define KELO_OPERATOR(name, id, family, result) \
  if (std::string(#result) == "Double") names.push_back(#name);
const std::vector<std::string> kArithmetic = [] {
  std::vector<std::string> names;
#include "gateway/operators.def"
  return names;
}();
#undef KELO_OPERATOR

// A 3-by-4 A whose imaginary plane holds `im` at `position` and zeros of
// both signs elsewhere, with a 1-by-4 B of imaginary zeros: plus copies
// A's imaginary plane into C, so C's imaginary plane is A's.
Answer plusWithOneImaginaryValue(size_t position, double im) {
  Operand A{{3, 4},
            {1, -0.0, kInf, 4, kNaN, 6, 7, -8, 9, -0.0, 11, 12},
            std::vector<double>(12, 0.0), true};
  for (size_t k = 0; k < 12; k += 2) A.im[k] = -0.0;
  A.im[position] = im;
  const Operand B{{1, 4}, {0.0, 0.0, 0.0, -0.0}, {0.0, -0.0, 0.0, -0.0}, true};
  return callOperator("plus", A, B);
}

TEST(CollapseToReal, OneNonZeroImaginaryValueAnywhereKeepsCComplex) {
  const double values[] = {1, -kMinSubnormal, kInf, kNaN, -kNaN};
  for (double im : values) {
    for (size_t position = 0; position < 12; ++position) {
      SCOPED_TRACE("Im C[" + std::to_string(position) + "] = " +
                   kelotest::describe(im));
      const Answer answer = plusWithOneImaginaryValue(position, im);
      kelotest::expectCleanExpansion(answer);
      ASSERT_TRUE(answer.complex);
      EXPECT_EQ(kelotest::bits(answer.im[position]), kelotest::bits(im));
      // No replacement: one array created, none destroyed.
      EXPECT_EQ(std::count_if(answer.log.begin(), answer.log.end(),
                              [](const HostEvent& e) {
                                return e.kind == EventKind::CreateArray ||
                                       e.kind == EventKind::DestroyArray;
                              }),
                1);
    }
  }
}

// Zeros of either sign collapse; the real plane comes over unchanged,
// -0, infinities and NaN included.
TEST(CollapseToReal, ZerosOfEitherSignCollapseAndKeepTheRealPlane) {
  const Answer answer = plusWithOneImaginaryValue(11, -0.0);
  kelotest::expectCleanExpansion(answer);
  EXPECT_FALSE(answer.complex);
  EXPECT_EQ(answer.classId, mxDOUBLE_CLASS);
  EXPECT_EQ(answer.dims, (kelotest::Dims{3, 4}));
  // Re A + Re B: (-0) + (+0) is +0, and (-0) + (-0) in the last column -0.
  const std::vector<double> expected = {1, 0.0, kInf, 4,    kNaN, 6,
                                        7, -8,  9,    -0.0, 11,   12};
  ASSERT_EQ(answer.re.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(kelotest::bits(answer.re[k]), kelotest::bits(expected[k]))
        << "Re C[" << k << "] = " << kelotest::describe(answer.re[k]);
}

// The replacement is created, its plane fetched and filled, the complex
// C destroyed while the slot still holds it, and only then is the slot
// rewritten: the event after C's plane fetches must run in this order.
TEST(CollapseToReal, CreateCopyDestroyStoreInThatOrder) {
  for (const std::string& op : kArithmetic) {
    SCOPED_TRACE(op);
    const Operand A{{2, 1, 3}, {1, 2, 3, 4, 5, 6}, std::vector<double>(6, 0.0),
                    true};
    const Operand B{{1, 4}, {1, 2, 4, 8}, {0.0, -0.0, 0.0, -0.0}, true};
    const Answer answer = callOperator(op, A, B);
    kelotest::expectCleanExpansion(answer);
    ASSERT_FALSE(answer.complex);
    EXPECT_EQ(answer.dims, (kelotest::Dims{2, 4, 3}));

    std::vector<const HostEvent*> arrays;  // creations and destructions
    for (const HostEvent& event : answer.log)
      if (event.kind == EventKind::CreateArray ||
          event.kind == EventKind::DestroyArray)
        arrays.push_back(&event);
    ASSERT_EQ(arrays.size(), 3u);
    const void* complexC = arrays[0]->handle;
    const void* realC = arrays[1]->handle;
    EXPECT_EQ(arrays[0]->kind, EventKind::CreateArray);
    EXPECT_EQ(arrays[1]->kind, EventKind::CreateArray);
    EXPECT_EQ(arrays[2]->kind, EventKind::DestroyArray);
    EXPECT_EQ(arrays[2]->handle, complexC);
    EXPECT_EQ(arrays[2]->slot0, complexC) << "slot rewritten before destroy";

    // From the replacement's creation on: its real plane, then the destroy.
    const auto created = std::find_if(
        answer.log.begin(), answer.log.end(),
        [&](const HostEvent& e) { return &e == arrays[1]; });
    ASSERT_EQ(answer.log.end() - created, 3);
    EXPECT_EQ(created[1].kind, EventKind::GetPlane);
    EXPECT_EQ(created[1].name, "mxGetPr");
    EXPECT_EQ(created[1].handle, realC);
    EXPECT_EQ(created[2].kind, EventKind::DestroyArray);
  }
}

// An empty result of two complex operands has an all-zero imaginary plane:
// it always comes back as a real empty array of the expanded shape.
TEST(CollapseToReal, EmptyComplexComplexResultBecomesRealEmpty) {
  struct Shapes {
    kelotest::Dims dimsA, dimsB, dimsC;
  };
  const Shapes shapes[] = {
      {{0, 3}, {1, 3}, {0, 3}},
      {{1, 3}, {0, 3}, {0, 3}},
      {{2, 1, 0}, {1, 4}, {2, 4, 0}},
  };
  for (const std::string& op : kArithmetic) {
    for (const Shapes& s : shapes) {
      SCOPED_TRACE(op);
      const Answer answer =
          callOperator(op, kelotest::filledOperand(s.dimsA, true, 1, 1),
                       kelotest::filledOperand(s.dimsB, true, 1, 1));
      kelotest::expectCleanExpansion(answer);
      EXPECT_EQ(answer.classId, mxDOUBLE_CLASS);
      EXPECT_FALSE(answer.complex);
      EXPECT_EQ(answer.dims, s.dimsC);
    }
  }
}

// Only two complex operands of an arithmetic operator collapse. A mixed
// case keeps an all-zero imaginary plane, empty results included, and a
// comparison stays logical; neither replaces its first array.
TEST(CollapseToReal, MixedCasesAndComparisonsNeverCollapse) {
  const Operand realColumn{{2, 1}, {1, 2}, {}, false};
  const Operand complexRow{{1, 2}, {2, 4}, {0.0, -0.0}, true};
  const Operand complexColumn{{2, 1}, {1, 2}, {0.0, 0.0}, true};
  const Operand realRow{{1, 2}, {2, 4}, {}, false};
  const Operand emptyComplex{{0, 2}, {}, {}, true};
  const Operand emptyReal{{0, 1}, {}, {}, false};
  const std::pair<const Operand*, const Operand*> mixed[] = {
      {&realColumn, &complexRow},
      {&complexColumn, &realRow},
      {&emptyReal, &complexRow},
      {&emptyComplex, &realRow},
  };
  for (const std::string& op : kArithmetic) {
    for (const auto& [A, B] : mixed) {
      SCOPED_TRACE(op);
      const Answer answer = callOperator(op, *A, *B);
      kelotest::expectCleanExpansion(answer);
      EXPECT_TRUE(answer.complex);
      for (double im : answer.im) EXPECT_EQ(im, 0.0);
    }
  }
  for (const char* op : {"eq", "ne", "gt", "ge", "lt", "le"}) {
    SCOPED_TRACE(op);
    const Answer answer = callOperator(op, complexColumn, complexRow);
    kelotest::expectCleanExpansion(answer);
    EXPECT_EQ(answer.classId, mxLOGICAL_CLASS);
    for (const HostEvent& event : answer.log)
      EXPECT_NE(event.kind, EventKind::DestroyArray);
  }
}

// Each arithmetic deliverable runs the collapse: its own worked example
// of two complex operands whose imaginary parts come out zero.
TEST(CollapseToReal, EveryArithmeticOperatorCollapses) {
  struct Example {
    const char* op;
    Operand A, B;
    std::vector<double> re;
  };
  const Example examples[] = {
      {"plus", {{2, 1}, {1, 3}, {2, 2}, true}, {{1, 2}, {5, 7}, {-2, -2}, true},
       {6, 8, 8, 10}},
      {"minus", {{2, 1}, {1, 3}, {-0.0, -0.0}, true},
       {{1, 2}, {1, 2}, {0.0, 0.0}, true}, {0, 2, -1, 1}},
      {"times", {{2, 1}, {1, 2}, {1, 2}, true}, {{1, 2}, {1, 3}, {-1, -3}, true},
       {2, 4, 6, 12}},
      {"rdivide", {{2, 1}, {2, 4}, {2, 4}, true}, {{1, 2}, {1, 2}, {1, 2}, true},
       {2, 4, 1, 2}},
      {"ldivide", {{2, 1}, {1, 2}, {1, 2}, true}, {{1, 2}, {2, 4}, {2, 4}, true},
       {2, 1, 4, 2}},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.op);
    const Answer answer = callOperator(e.op, e.A, e.B);
    kelotest::expectCleanExpansion(answer);
    EXPECT_FALSE(answer.complex);
    EXPECT_EQ(answer.dims, (kelotest::Dims{2, 2}));
    EXPECT_EQ(kelotest::bitsOf(answer.re), kelotest::bitsOf(e.re));
  }
}

}  // namespace
