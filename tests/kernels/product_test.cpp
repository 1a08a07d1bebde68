// Kernel tests: times element by element through the deliverable, bit for
// bit, in all four complexity cases.
#include "kernels/kernel_test_support.h"

namespace {

using kelotest::ArithmeticRow;
using kelotest::kInf;
using kelotest::kMinNormal;
using kelotest::kMinSubnormal;
using kelotest::kNaN;
using kelotest::kNegPayloadNaN;
using kelotest::kPayloadNaN;
// First letter for A, second for B. The tag decides which row fields count: in an RC row imA is
// never read, so the 0 written there is only filler.
constexpr auto RR = kelotest::ComplexityCase::RealReal;
constexpr auto RC = kelotest::ComplexityCase::RealComplex;
constexpr auto CR = kelotest::ComplexityCase::ComplexReal;
constexpr auto CC = kelotest::ComplexityCase::ComplexComplex;

TEST(TimesKernel, EdgeCasesBitForBit) {
  // Fields run reA, imA, reB, imB, then reC, imC. A CC row with imC of zero also demands a real
  // answer. The formula is Re C = reA x reB - imA x imB and Im C = imA x reB + reA x imB. For
  // (1e200+1e200i) squared each product overflows to inf before the sum, so Re C is inf - inf =
  // NaN and Im C is inf; a fused multiply-add would give an infinite Re C instead.
  const ArithmeticRow rows[] = {
      {"overflow to +inf", RR, 1e200, 0, 1e200, 0, kInf, 0},
      {"underflow to a signed zero", RR, 1e-200, 0, -1e-200, 0, -0.0, 0},
      {"0 x inf is NaN", RR, 0.0, 0, kInf, 0, kNaN, 0},
      {"(-0) x 5 is -0", RR, -0.0, 0, 5, 0, -0.0, 0},
      {"subnormal product, not flushed", RR, kMinNormal, 0, 0.5, 0,
       0x1p-1023, 0},
      {"halfway below the smallest subnormal rounds to even 0", RR,
       kMinSubnormal, 0, 0.5, 0, 0.0, 0},
      {"1.5 x smallest subnormal rounds to even 2", RR, 3 * kMinSubnormal, 0,
       0.5, 0, 2 * kMinSubnormal, 0},
      {"2 x (3+4i)", RC, 2, 0, 3, 4, 6, 8},
      {"inf x (0+1i): no implied zero enters", RC, kInf, 0, 0, 1, kNaN, kInf},
      {"2 x (inf+1i)", RC, 2, 0, kInf, 1, kInf, 2},
      {"NaN in Im B stays out of Re C", RC, 2, 0, 1, kPayloadNaN, 2, kPayloadNaN},
      {"(-2) x NaN keeps the NaN's sign", RC, -2, 0, 1, kPayloadNaN, -2, kPayloadNaN},
      {"(-1) x (0+0i) gives signed zeros", RC, -1, 0, 0.0, 0.0, -0.0, -0.0},
      {"(3+4i) x 2", CR, 3, 4, 2, 0, 6, 8},
      {"(0+1i) x inf", CR, 0, 1, kInf, 0, kNaN, kInf},
      {"(NaN+1i) x 2: NaN stays in Re C", CR, kNegPayloadNaN, 1, 2, 0, kNegPayloadNaN, 2},
      {"NaN in Re A reaches both parts of CC", CC, kPayloadNaN, 1, 2, 3, kPayloadNaN, kPayloadNaN},
      {"NaN in Im B: Re C = x - NaN keeps its sign", CC, 1, 1, 2, kPayloadNaN, kPayloadNaN, kPayloadNaN},
      {"(1+2i) x (3+4i)", CC, 1, 2, 3, 4, -5, 10},
      {"(1+1i) x (1-1i): collapses", CC, 1, 1, 1, -1, 2, 0},
      {"(0+1i) x (0+1i): collapses to -1", CC, 0, 1, 0, 1, -1, 0},
      {"(2+0i) x (inf+1i): (0 x inf) + 2 is NaN", CC, 2, 0, kInf, 1, kInf,
       kNaN},
      {"products rounded to double: inf - inf", CC, 1e200, 1e200, 1e200,
       1e200, kNaN, kInf},
      {"signed zeros: (+0)(-0) - (-0)(+0) is +0", CC, 0.0, -0.0, -0.0, 0.0,
       0.0, 0.0},
      {"subnormal parts, not flushed", CC, kMinNormal, kMinNormal, 0.5, 0.5,
       0.0, 0x1p-1022},
  };
  // An ASSERT that fails inside the helper leaves only that helper, so the remaining rows still
  // run.
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("times", row);
}

// A 3-by-1 column with a 1-by-2 row, stored first dimension fastest.
TEST(TimesKernel, WorkedExampleInStorageOrder) {
  // Each operand lists dims, re, im and the complex flag; im stays empty because both are real.
  const kelotest::Answer answer = kelotest::callOperator(
      "times", {{3, 1}, {1, 2, 3}, {}, false}, {{1, 2}, {10, 20}, {}, false});
  kelotest::expectCleanExpansion(answer);
  EXPECT_EQ(answer.dims, (kelotest::Dims{3, 2}));
  // Element k is row + 3 x column: C[4] is row 1, column 1, so 2 x 20 = 40. Row-first storage
  // would start 10, 20, 20.
  EXPECT_EQ(answer.re, (std::vector<double>{10, 20, 30, 20, 40, 60}));
}

}  // namespace
