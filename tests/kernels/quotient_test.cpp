// Kernel tests: rdivide and ldivide element by element through the
// deliverables, bit for bit, in all four complexity cases.
#include "kernels/kernel_test_support.h"

namespace {

using kelotest::ArithmeticRow;
using kelotest::kInf;
using kelotest::kMinSubnormal;
using kelotest::kNaN;
using kelotest::kNegPayloadNaN;
using kelotest::kPayloadNaN;
constexpr auto RR = kelotest::ComplexityCase::RealReal;
constexpr auto RC = kelotest::ComplexityCase::RealComplex;
constexpr auto CR = kelotest::ComplexityCase::ComplexReal;
constexpr auto CC = kelotest::ComplexityCase::ComplexComplex;

// 3 / 5 and 6 / 5 as true divisions; a multiplication by the rounded 1/5
// gives 0x1.3333333333334p-1 for the first.
constexpr double kThreeFifths = 0x1.3333333333333p-1;
constexpr double kSixFifths = 0x1.3333333333333p+0;

TEST(RdivideKernel, EdgeCasesBitForBit) {
  const ArithmeticRow rows[] = {
      {"1 / 0 is +inf", RR, 1, 0, 0.0, 0, kInf, 0},
      {"(-1) / 0 is -inf", RR, -1, 0, 0.0, 0, -kInf, 0},
      {"1 / (-0) is -inf", RR, 1, 0, -0.0, 0, -kInf, 0},
      {"0 / 0 is NaN", RR, 0.0, 0, 0.0, 0, kNaN, 0},
      {"inf / inf is NaN", RR, kInf, 0, kInf, 0, kNaN, 0},
      {"a true division, not a reciprocal", RR, 3, 0, 5, 0, kThreeFifths, 0},
      {"A / B, never B / A", RR, 1, 0, 4, 0, 0.25, 0},
      {"subnormal quotient ties to even", RR, 3 * kMinSubnormal, 0, 2, 0,
       2 * kMinSubnormal, 0},
      {"2 / (1+1i): D = 2", RC, 2, 0, 1, 1, 1, -1},
      {"1 / (2+0i): Im C = ((-1) x 0) / 4 is -0", RC, 1, 0, 2, 0.0, 0.5,
       -0.0},
      {"1 / (0+0i): D = 0, both parts NaN", RC, 1, 0, 0.0, 0.0, kNaN, kNaN},
      {"1 / (inf+0i): inf / inf and -0", RC, 1, 0, kInf, 0.0, kNaN, -0.0},
      {"1 / (1e-200+0i): D underflows, no real shortcut", RC, 1, 0, 1e-200,
       0.0, kInf, kNaN},
      {"(1+2i) / 0", CR, 1, 2, 0.0, 0, kInf, kInf},
      {"(1+0i) / 0: 0 / 0 in Im C", CR, 1, 0.0, 0.0, 0, kInf, kNaN},
      {"(3-0i) / 2 keeps -0", CR, 3, -0.0, 2, 0, 1.5, -0.0},
      {"(3+6i) / 5: true divisions, not x (1/5)", CR, 3, 6, 5, 0,
       kThreeFifths, kSixFifths},
      {"(1+2i) / (3+4i): D = 25", CC, 1, 2, 3, 4, 11.0 / 25, 2.0 / 25},
      {"(3+0i) / (1+2i): true divisions by D = 5", CC, 3, 0, 1, 2,
       kThreeFifths, -kSixFifths},
      {"(1+2i) / (0+0i) is NaN in both parts", CC, 1, 2, 0.0, 0.0, kNaN,
       kNaN},
      {"(2+2i) / (1+1i): collapses", CC, 2, 2, 1, 1, 2, 0},
      {"no scaling at the bottom: D underflows", CC, 1, 1, 1e-170, 1e-170,
       kInf, kNaN},
      {"no scaling at the top: D overflows, collapses to 0", CC, 1, 1, 1e200,
       1e200, 0.0, 0.0},
      {"numerators beyond the range give NaN", CC, 1e300, 1e300, 1e300,
       1e300, kNaN, kNaN},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("rdivide", row);
}

// A NaN that enters alone keeps its payload; its sign changes only where
// the formula negates the part that holds it. In 1 / (1+NaN i) Im B enters
// D and ((-Re A) x Im B): both copies reach Im C with the same sign.
TEST(RdivideKernel, LoneNaNKeepsItsBits) {
  const ArithmeticRow rows[] = {
      {"NaN / 2", RR, kPayloadNaN, 0, 2, 0, kPayloadNaN, 0},
      {"2 / (-NaN)", RR, 2, 0, kNegPayloadNaN, 0, kNegPayloadNaN, 0},
      {"NaN / (1+1i): Im C = ((-Re A) x Im B) / D flips it", RC, kPayloadNaN,
       0, 1, 1, kPayloadNaN, kNegPayloadNaN},
      {"1 / (1+NaN i): (-1) x NaN, not -(1 x NaN)", RC, 1, 0, 1, kPayloadNaN,
       kPayloadNaN, kPayloadNaN},
      {"(NaN+1i) / 2", CR, kPayloadNaN, 1, 2, 0, kPayloadNaN, 0.5},
      {"(1+1i) / (-NaN)", CR, 1, 1, kNegPayloadNaN, 0, kNegPayloadNaN,
       kNegPayloadNaN},
      {"(-NaN+1i) / (1+1i): Im A - Re A x Im B keeps it", CC, kNegPayloadNaN,
       1, 1, 1, kNegPayloadNaN, kNegPayloadNaN},
      {"(1+1i) / (NaN+0i): D and both numerators", CC, 1, 1, kPayloadNaN,
       0.0, kPayloadNaN, kPayloadNaN},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("rdivide", row);
}

TEST(LdivideKernel, EdgeCasesBitForBit) {
  const ArithmeticRow rows[] = {
      {"A = 0, B = 1 gives +inf", RR, 0.0, 0, 1, 0, kInf, 0},
      {"B / A, never A / B", RR, 4, 0, 1, 0, 0.25, 0},
      {"a true division, not a reciprocal", RR, 5, 0, 3, 0, kThreeFifths, 0},
      {"(-0) divisor", RR, -0.0, 0, 1, 0, -kInf, 0},
      {"(2+3i) / 0", RC, 0.0, 0, 2, 3, kInf, kInf},
      {"(2+0i) / 1 stays complex", RC, 1, 0, 2, 0.0, 2, 0.0},
      {"(1-0i) / (-1): Im -0 / -1 is +0", RC, -1, 0, 1, -0.0, -1, 0.0},
      {"(3+6i) / 5: true divisions, not x (1/5)", RC, 5, 0, 3, 6,
       kThreeFifths, kSixFifths},
      {"2 / (1+1i): D = 2", CR, 1, 1, 2, 0, 1, -1},
      {"1 / (1+0i): (-Im A) x Re B is -0", CR, 1, 0.0, 1, 0, 1, -0.0},
      {"1 / (0+0i): D = 0", CR, 0.0, 0.0, 1, 0, kNaN, kNaN},
      {"1 / (1e-200+0i): D underflows", CR, 1e-200, 0.0, 1, 0, kInf, kNaN},
      {"(1+2i) / (3+4i), A the divisor", CC, 3, 4, 1, 2, 11.0 / 25,
       2.0 / 25},
      {"(3+0i) / (1+2i): true divisions by D = 5", CC, 1, 2, 3, 0,
       kThreeFifths, -kSixFifths},
      {"(2+2i) / (1+1i): collapses", CC, 1, 1, 2, 2, 2, 0},
      {"no scaling at the top: collapses to 0", CC, 1e200, 1e200, 1, 1, 0.0,
       0.0},
      {"no scaling at the bottom", CC, 1e-170, 1e-170, 1, 1, kInf, kNaN},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("ldivide", row);
}

// A as the divisor: in (1+1i) .\ NaN the NaN is Re B, which the formula
// never negates, so Im C = ((-Im A) x Re B) / D keeps its sign. A NaN in
// Im A meets itself negated in Im C, where any NaN may come out.
TEST(LdivideKernel, LoneNaNKeepsItsBits) {
  const ArithmeticRow rows[] = {
      {"2 .\\ NaN", RR, 2, 0, kPayloadNaN, 0, kPayloadNaN, 0},
      {"2 .\\ (NaN+1i)", RC, 2, 0, kPayloadNaN, 1, kPayloadNaN, 0.5},
      {"(1+1i) .\\ NaN: (-Im A) x Re B, not -(Im A x Re B)", CR, 1, 1,
       kPayloadNaN, 0, kPayloadNaN, kPayloadNaN},
      {"(1+1i) .\\ (-NaN)", CR, 1, 1, kNegPayloadNaN, 0, kNegPayloadNaN,
       kNegPayloadNaN},
      {"(1+NaN i) .\\ 1: -NaN meets NaN in Im C", CR, 1, kPayloadNaN, 1, 0,
       kPayloadNaN, kNaN},
      {"(1+1i) .\\ (-NaN+0i)", CC, 1, 1, kNegPayloadNaN, 0.0,
       kNegPayloadNaN, kNegPayloadNaN},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("ldivide", row);
}

// Worked examples of both directions, stored first dimension fastest.
TEST(QuotientKernels, WorkedExamplesInStorageOrder) {
  const kelotest::Answer right = kelotest::callOperator(
      "rdivide", {{3, 1}, {1, 2, 3}, {}, false}, {{1, 2}, {2, 4}, {}, false});
  kelotest::expectCleanExpansion(right);
  EXPECT_EQ(right.dims, (kelotest::Dims{3, 2}));
  EXPECT_EQ(right.re, (std::vector<double>{0.5, 1, 1.5, 0.25, 0.5, 0.75}));
  const kelotest::Answer left = kelotest::callOperator(
      "ldivide", {{3, 1}, {1, 2, 4}, {}, false}, {{1, 2}, {2, 4}, {}, false});
  kelotest::expectCleanExpansion(left);
  EXPECT_EQ(left.re, (std::vector<double>{2, 1, 0.5, 4, 2, 1}));
}

}  // namespace
