// Kernel tests: plus and minus element by element through the deliverables,
// bit for bit, in all four complexity cases, and imaginary copies intact.
#include "kernels/kernel_test_support.h"

namespace {

using kelotest::ArithmeticRow;
using kelotest::kInf;
using kelotest::kMaxDouble;
using kelotest::kMinNormal;
using kelotest::kMinSubnormal;
using kelotest::kNaN;
using kelotest::kNegPayloadNaN;
using kelotest::kPayloadNaN;
// The first letter speaks of A, the second of B. The four cases are tested apart because Im C
// comes about differently in each: absent in RR, taken from the one complex operand in RC and CR,
// computed from both in CC.
constexpr auto RR = kelotest::ComplexityCase::RealReal;
constexpr auto RC = kelotest::ComplexityCase::RealComplex;
constexpr auto CR = kelotest::ComplexityCase::ComplexReal;
constexpr auto CC = kelotest::ComplexityCase::ComplexComplex;

TEST(PlusKernel, EdgeCasesBitForBit) {
  // A row reads label, case, Re A, Im A, Re B, Im B, then the expected Re C and Im C; a real
  // operand has 0 in its imaginary slot. So "1 + (2+3i)" holds 1, 0, 2, 3 and expects 3, 3. Where
  // two different NaNs meet, IEEE 754 does not settle which payload survives, hence the plain kNaN
  // in that row.
  const ArithmeticRow rows[] = {
      {"(+inf) + (-inf) is NaN", RR, kInf, 0, -kInf, 0, kNaN, 0},
      {"(-0) + (-0) keeps the sign", RR, -0.0, 0, -0.0, 0, -0.0, 0},
      {"(+0) + (-0) is +0", RR, 0.0, 0, -0.0, 0, 0.0, 0},
      {"overflow to +inf", RR, 1.5e308, 0, 1.5e308, 0, kInf, 0},
      {"subnormals add without flushing", RR, kMinSubnormal, 0, kMinSubnormal,
       0, 2 * kMinSubnormal, 0},
      {"NaN enters the sum, its bits kept", RR, kPayloadNaN, 0, 1, 0, kPayloadNaN, 0},
      {"negative NaN in B keeps its sign", RR, 1, 0, kNegPayloadNaN, 0, kNegPayloadNaN, 0},
      {"1 + (2+3i)", RC, 1, 0, 2, 3, 3, 3},
      {"Im B copied, -0 kept", RC, 1, 0, kInf, -0.0, kInf, -0.0},
      {"NaN in Re A stays out of Im C", RC, kPayloadNaN, 0, 1, 2, kPayloadNaN, 2},
      {"(3+4i) + 1", CR, 3, 4, 1, 0, 4, 4},
      {"Im A copied, -0 kept (not Im A + 0)", CR, 1, -0.0, 2, 0, 3, -0.0},
      {"NaN in Im A stays out of Re C", CR, 1, kNegPayloadNaN, kInf, 0, kInf, kNegPayloadNaN},
      {"imaginary parts cancel: collapses", CC, 1, 2, 5, -2, 6, 0},
      {"(-0) + (-0) imaginary: collapses", CC, -0.0, -0.0, -0.0, -0.0, -0.0,
       -0.0},
      {"NaN imaginary keeps C complex", CC, 1, kPayloadNaN, 1, 1, 2, kPayloadNaN},
      {"two NaNs meet: any NaN", CC, 1, kPayloadNaN, 1, kNegPayloadNaN, 2, kNaN},
      {"infinities per part", CC, kInf, kInf, -kInf, 1, kNaN, kInf},
      {"subnormal imaginary sum keeps C complex", CC, 1, kMinSubnormal, 1,
       kMinSubnormal, 2, 2 * kMinSubnormal},
      {"largest values overflow per part", CC, kMaxDouble, kMaxDouble,
       kMaxDouble, -kMaxDouble, kInf, 0},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("plus", row);
}

// Subtraction is not symmetric, so several rows would pass with the operands swapped only if the
// sign were wrong too: 1 - 3 must be -2, not 2. The RC rows separate a sign flip from a
// subtraction: 0 - (+0) gives +0, while flipping the sign of +0 gives -0.
TEST(MinusKernel, EdgeCasesBitForBit) {
  // kMinNormal - kMinSubnormal lies just below the normal range, so a kernel running with results
  // flushed to zero would return 0 there.
  const ArithmeticRow rows[] = {
      {"(+inf) - (-inf) is +inf", RR, kInf, 0, -kInf, 0, kInf, 0},
      {"(+inf) - (+inf) is NaN", RR, kInf, 0, kInf, 0, kNaN, 0},
      {"(+0) - (+0) is +0", RR, 0.0, 0, 0.0, 0, 0.0, 0},
      {"(-0) - (+0) is -0", RR, -0.0, 0, 0.0, 0, -0.0, 0},
      {"A - B, never B - A", RR, 1, 0, 3, 0, -2, 0},
      {"subnormal result, not flushed", RR, kMinNormal, 0, kMinSubnormal, 0,
       kMinNormal - kMinSubnormal, 0},
      {"1 - (2+3i)", RC, 1, 0, 2, 3, -1, -3},
      {"-Im B is a sign flip: +0 gives -0", RC, 5, 0, 2, 0.0, 3, -0.0},
      {"-Im B is a sign flip: -0 gives +0", RC, 5, 0, 2, -0.0, 3, 0.0},
      {"-Im B of NaN flips its sign bit", RC, 1, 0, 1, kPayloadNaN, 0, kNegPayloadNaN},
      {"-Im B of a negative NaN", RC, 1, 0, 1, kNegPayloadNaN, 0, kPayloadNaN},
      {"Im A copied", CR, 3, -0.0, 1, 0, 2, -0.0},
      {"Im A copied, infinity", CR, 1, -kInf, kPayloadNaN, 0, kPayloadNaN, -kInf},
      {"second column of the worked example", CC, 1, 2, 2, 5, -1, -3},
      {"Im A - Im B is (-0) - (+0) = -0: collapses", CC, 1, -0.0, 1, 0.0,
       0.0, -0.0},
      {"Im A - Im B, never Im B - Im A", CC, 0, 1, 0, 4, 0, -3},
      {"Im A - NaN keeps the NaN unchanged", CC, 1, 1, 1, kNegPayloadNaN, 0, kNegPayloadNaN},
      {"overflow in the imaginary part", CC, 0, 1e308, 0, -1e308, 0, kInf},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("minus", row);
}

// A 3-by-1 column with a 1-by-2 row, stored first dimension fastest.
TEST(SumDifferenceKernels, WorkedExampleInStorageOrder) {
  // The fields are dimensions, real values, imaginary values and the complex flag; a real operand
  // leaves the imaginary list empty. Each dimension of size 1 is stretched to the other operand's
  // size, so 3-by-1 with 1-by-2 gives 3-by-2.
  const kelotest::Operand A{{3, 1}, {1, 2, 3}, {}, false};
  const kelotest::Operand B{{1, 2}, {10, 20}, {}, false};
  const kelotest::Answer sum = kelotest::callOperator("plus", A, B);
  kelotest::expectCleanExpansion(sum);
  EXPECT_EQ(sum.dims, (kelotest::Dims{3, 2}));
  EXPECT_FALSE(sum.complex);
  // The first three values are the column plus 10, the next three the column plus 20. A walk along
  // the second dimension first would give 11, 21, 12 and so on.
  EXPECT_EQ(sum.re, (std::vector<double>{11, 12, 13, 21, 22, 23}));
  const kelotest::Answer difference = kelotest::callOperator("minus", A, B);
  kelotest::expectCleanExpansion(difference);
  // 1 - 10 is -9; swapped operands would show up as positive values.
  EXPECT_EQ(difference.re, (std::vector<double>{-9, -8, -7, -19, -18, -17}));
}

// The mixed cases copy (or, for minus, sign-flip) the complex operand's
// imaginary part: every bit of it survives, NaN payloads and signalling
// NaNs included, which an addition of a zero would not keep.
TEST(SumDifferenceKernels, MixedCasesCopyImaginaryBits) {
  // In order: a quiet NaN, a negative quiet NaN, a signalling NaN, -0 and the smallest subnormal.
  // Adding +0 instead of copying would quiet the signalling NaN and turn -0 into +0; flushing
  // would lose the subnormal.
  const uint64_t words[] = {0x7FF8000000000123ULL, 0xFFF8000000000456ULL,
                            0x7FF0000000000789ULL, 0x8000000000000000ULL,
                            0x0000000000000001ULL};
  for (uint64_t word : words) {
    const double im = kelotest::fromBits(word);
    SCOPED_TRACE(kelotest::describe(im));
    struct Expectation {
      const char* op;
      // True makes A the complex operand and B the real one, false the reverse.
      bool complexA;
      uint64_t imC;
    };
    // Only minus with a complex B changes the bits, and there only the top one: 0xFFF8000000000456
    // becomes 0x7FF8000000000456.
    const Expectation expectations[] = {
        {"plus", false, word},
        {"plus", true, word},
        {"minus", true, word},
        {"minus", false, word ^ 0x8000000000000000ULL},
    };
    for (const Expectation& e : expectations) {
      SCOPED_TRACE(std::string(e.op) + (e.complexA ? " ComplexReal" : " RealComplex"));
      // Both operands are given im, but their complex flags are opposite, so each call is a mixed
      // case.
      const kelotest::Operand A =
          kelotest::filledOperand({3, 1}, e.complexA, 1, im);
      const kelotest::Operand B =
          kelotest::filledOperand({1, 2}, !e.complexA, 1, im);
      const kelotest::Answer answer = kelotest::callOperator(e.op, A, B);
      kelotest::expectCleanExpansion(answer);
      // Even the -0 word must leave C complex here, unlike the CC rows marked as collapsing. The
      // ASSERT ends the test before the imaginary values are compared.
      ASSERT_TRUE(answer.complex);
      // The comparison is on integer words because, as doubles, a NaN differs from itself and -0
      // equals +0. The 6 is the element count of the 3-by-2 result.
      EXPECT_EQ(kelotest::bitsOf(answer.im),
                std::vector<uint64_t>(6, e.imC));
    }
  }
}

}  // namespace
