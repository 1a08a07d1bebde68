// Kernel tests: each product in a kernel is rounded on its own. These pairs
// have exact products needing more than 53 bits, so a multiply-add fused
// by the compiler (contraction) gives other bits than the plain formulas.
// Built a second time against deliverables compiled with FMA instructions
// enabled, where a contraction would really happen.
#include "kernels/kernel_test_support.h"

namespace {

// The FMA build's deliverables run only where the processor has FMA.
#if defined(KELO_FMA_DELIVERABLES)
#define KELO_SKIP_WITHOUT_FMA()                                          \
  if (!__builtin_cpu_supports("fma"))                                    \
  GTEST_SKIP() << "this processor has no FMA: the FMA build's deliverables " \
                  "cannot run here"
#else
#define KELO_SKIP_WITHOUT_FMA() (void)0
#endif

using kelotest::ArithmeticRow;
constexpr auto RC = kelotest::ComplexityCase::RealComplex;
constexpr auto CR = kelotest::ComplexityCase::ComplexReal;
constexpr auto CC = kelotest::ComplexityCase::ComplexComplex;

// x * x = 1 + 2^-29 + 2^-60 exactly, which rounds to 1 + 2^-29: the
// difference of two such rounded products is 0, a fused one 2^-60.
constexpr double x = 1 + 0x1p-30;
constexpr double xSquaredTwice = 0x1.00000008p+1;  // 2 * round(x * x)

// D = p * p + q * q: the two rounded squares sum to an exact tie that
// rounds down to even; either square kept exact breaks the tie upwards.
constexpr double p = 1 + 0x1p-27 + 0x1p-52;
constexpr double q = 1 + 0x1p-26 + 0x1p-52;
constexpr double reOverD = 0x1.ffffff8000001p-2;   // p / D
constexpr double imOverD = -0x1.ffffffcp-2;        // -q / D

TEST(KernelExactness, TimesComplexProductIsNotFused) {
  KELO_SKIP_WITHOUT_FMA();
  const ArithmeticRow rows[] = {
      {"(x+xi)(x+xi): Re C = round(x*x) - round(x*x) = 0", CC, x, x, x, x,
       0.0, xSquaredTwice},
      {"(x+xi)(x-xi): Im C = 0, so C collapses", CC, x, x, x, -x,
       xSquaredTwice, 0.0},
  };
  for (const ArithmeticRow& row : rows) kelotest::expectArithmeticRow("times", row);
}

TEST(KernelExactness, QuotientNumeratorsAndDenominatorsAreNotFused) {
  KELO_SKIP_WITHOUT_FMA();
  const ArithmeticRow rdivideRows[] = {
      {"(x+xi)/(x-xi): Re numerator 0", CC, x, x, x, -x, 0.0, 1.0},
      {"1/(p+qi): D from two rounded squares", RC, 1, 0, p, q, reOverD,
       imOverD},
      {"(1+0i)/(p+qi): D from two rounded squares", CC, 1, 0, p, q, reOverD,
       imOverD},
  };
  for (const ArithmeticRow& row : rdivideRows)
    kelotest::expectArithmeticRow("rdivide", row);
  const ArithmeticRow ldivideRows[] = {
      {"(x-xi).\\(x+xi): Re numerator 0", CC, x, -x, x, x, 0.0, 1.0},
      {"(p+qi).\\1: D from two rounded squares", CR, p, q, 1, 0, reOverD,
       imOverD},
      {"(p+qi).\\(1+0i): D from two rounded squares", CC, p, q, 1, 0,
       reOverD, imOverD},
  };
  for (const ArithmeticRow& row : ldivideRows)
    kelotest::expectArithmeticRow("ldivide", row);
}

}  // namespace
