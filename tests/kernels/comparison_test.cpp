// Kernel tests: the six relational operators element by element through
// the deliverables, in all four complexity cases; results are logical
// arrays of the bytes 0 and 1 only.
#include <cmath>

#include "kernels/kernel_test_support.h"

namespace {

using kelotest::ComparisonRow;
using kelotest::kInf;
using kelotest::kMaxDouble;
using kelotest::kMinSubnormal;
using kelotest::kNaN;
constexpr auto RR = kelotest::ComplexityCase::RealReal;
constexpr auto RC = kelotest::ComplexityCase::RealComplex;
constexpr auto CR = kelotest::ComplexityCase::ComplexReal;
constexpr auto CC = kelotest::ComplexityCase::ComplexComplex;

//                                                      eq ne gt ge lt le
TEST(ComparisonKernels, EdgeCasesPerOperator) {
  const ComparisonRow rows[] = {
      {"2 against 3", RR, 2, 0, 3, 0, 0, 1, 0, 0, 1, 1},
      {"3 against 2", RR, 3, 0, 2, 0, 0, 1, 1, 1, 0, 0},
      {"+0 equals -0", RR, 0.0, 0, -0.0, 0, 1, 0, 0, 1, 0, 1},
      {"NaN in A", RR, kNaN, 0, 1, 0, 0, 1, 0, 0, 0, 0},
      {"NaN in B", RR, 1, 0, kNaN, 0, 0, 1, 0, 0, 0, 0},
      {"NaN against NaN", RR, kNaN, 0, kNaN, 0, 0, 1, 0, 0, 0, 0},
      {"+inf against +inf", RR, kInf, 0, kInf, 0, 1, 0, 0, 1, 0, 1},
      {"-inf below the most negative double", RR, -kInf, 0, -kMaxDouble, 0,
       0, 1, 0, 0, 1, 1},
      {"differ in the last bit only", RR, 1, 0, std::nextafter(1.0, 2.0), 0,
       0, 1, 0, 0, 1, 1},
      {"a subnormal is above 0", RR, kMinSubnormal, 0, 0.0, 0, 0, 1, 1, 1, 0,
       0},
      {"Im B = 0 counts as equal", RC, 2, 0, 2, 0.0, 1, 0, 0, 1, 0, 1},
      {"Im B = -0 counts as equal", RC, 2, 0, 2, -0.0, 1, 0, 0, 1, 0, 1},
      {"Im B = 3 differs; ordered tests see Re only", RC, 2, 0, 2, 3, 0, 1, 0,
       1, 0, 1},
      {"Im B NaN: unequal, ordered tests unaffected", RC, 2, 0, 2, kNaN, 0,
       1, 0, 1, 0, 1},
      {"a subnormal Im B is not zero", RC, 2, 0, 2, kMinSubnormal, 0, 1, 0,
       1, 0, 1},
      {"NaN Re A", RC, kNaN, 0, 1, 0.0, 0, 1, 0, 0, 0, 0},
      {"1+10i against 2: real parts decide", CR, 1, 10, 2, 0, 0, 1, 0, 0, 1,
       1},
      {"Im A = -0 counts as equal", CR, 2, -0.0, 2, 0, 1, 0, 0, 1, 0, 1},
      {"Im A = 3 differs", CR, 2, 3, 2, 0, 0, 1, 0, 1, 0, 1},
      {"Im A NaN, larger Re A", CR, 3, kNaN, 2, 0, 0, 1, 1, 1, 0, 0},
      {"2+1i against 2+5i", CC, 2, 1, 2, 5, 0, 1, 0, 1, 0, 1},
      {"all parts equal", CC, 2, 5, 2, 5, 1, 0, 0, 1, 0, 1},
      {"+0 and -0 imaginary parts are equal", CC, 2, 0.0, 2, -0.0, 1, 0, 0, 1,
       0, 1},
      {"imaginary parts never order", CC, 1, 5, 2, 1, 0, 1, 0, 0, 1, 1},
      {"NaN real parts", CC, kNaN, 0, kNaN, 0, 0, 1, 0, 0, 0, 0},
      {"NaN imaginary parts", CC, 2, kNaN, 2, kNaN, 0, 1, 0, 1, 0, 1},
      {"NaN Im B, larger Re A", CC, 3, 1, 2, kNaN, 0, 1, 1, 1, 0, 0},
      {"infinite parts equal", CC, kInf, -kInf, kInf, -kInf, 1, 0, 0, 1, 0,
       1},
  };
  for (const ComparisonRow& row : rows) kelotest::expectComparisonRow(row);
}

// A 3-by-1 column (1, 2, 3) with a 1-by-2 row (2, 3), by storage order.
TEST(ComparisonKernels, WorkedExampleInStorageOrder) {
  const kelotest::Operand A{{3, 1}, {1, 2, 3}, {}, false};
  const kelotest::Operand B{{1, 2}, {2, 3}, {}, false};
  const std::pair<const char*, std::vector<unsigned char>> expected[] = {
      {"gt", {0, 0, 1, 0, 0, 0}},
      {"eq", {0, 1, 0, 0, 0, 1}},
      {"le", {1, 1, 0, 1, 1, 1}},
  };
  for (const auto& [op, bytes] : expected) {
    SCOPED_TRACE(op);
    const kelotest::Answer answer = kelotest::callOperator(op, A, B);
    kelotest::expectCleanExpansion(answer);
    EXPECT_EQ(answer.dims, (kelotest::Dims{3, 2}));
    EXPECT_EQ(answer.bytes, bytes);
  }
}

// The host fills a new logical plane with 0xA5: a result holding only 0
// and 1, with both present, shows every byte was written as a truth value,
// whatever the case and the walk's step pattern.
TEST(ComparisonKernels, LogicalBytesAreZeroOrOneInEveryCase) {
  const kelotest::Operand values{{5, 1}, {-1, 0, 1, 2, kNaN}, {0, 1, -0.0, kNaN, 2}, true};
  const kelotest::Operand others{{1, 4}, {1, 0, kInf, -0.0}, {0, -0.0, 1, kNaN}, true};
  for (const char* op : {"eq", "ne", "gt", "ge", "lt", "le"}) {
    for (bool complexA : {false, true}) {
      for (bool complexB : {false, true}) {
        SCOPED_TRACE(std::string(op) + (complexA ? " complex A" : " real A") +
                     (complexB ? ", complex B" : ", real B"));
        kelotest::Operand A = values, B = others;
        A.complex = complexA;
        B.complex = complexB;
        for (const auto& [a, b] : {std::pair{A, B}, std::pair{B, A}}) {
          const kelotest::Answer answer = kelotest::callOperator(op, a, b);
          kelotest::expectCleanExpansion(answer);
          EXPECT_EQ(answer.classId, mxLOGICAL_CLASS);
          EXPECT_FALSE(answer.complex);
          ASSERT_EQ(answer.bytes.size(), 20u);
          size_t ones = 0;
          for (unsigned char byte : answer.bytes) {
            EXPECT_TRUE(byte == 0 || byte == 1) << "byte " << int(byte);
            ones += byte;
          }
          EXPECT_GT(ones, 0u);
          EXPECT_LT(ones, 20u);
        }
      }
    }
  }
}

}  // namespace
