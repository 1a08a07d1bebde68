// Kernel tests: every operator and complexity case against the independent
// reference, over chosen and seeded random shapes of up to 6 dimensions and
// values from all corners of the double range, bit for bit.
#include <cstdint>
#include <iterator>
#include <tuple>

#include "kernels/reference_operators.h"

namespace {

using kelotest::ComplexityCase;
using kelotest::Dims;
using kelotest::kInf;
using kelotest::kMaxDouble;
using kelotest::kMinNormal;
using kelotest::kMinSubnormal;
using kelotest::kNaN;
using kelotest::Operand;

// splitmix64: small, seeded and the same on every platform.
struct Rng {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
};

double randomValue(Rng& rng) {
  static const double specials[] = {
      0.0, -0.0, kInf, -kInf, kNaN, -kNaN, kelotest::fromBits(0x7FF8000000ABCDEFULL),
      kMinSubnormal, -kMinSubnormal, kMinNormal, -kMinNormal, kMaxDouble,
      -kMaxDouble, 1, -1, 0.5, 2, 1e308, -1e-308, 1e154, 1e-162, 1e200,
      -1e-200};
  const uint64_t sign = rng.next() & 0x8000000000000000ULL;
  const uint64_t mantissa = rng.next() & 0x000FFFFFFFFFFFFFULL;
  switch (rng.below(5)) {
    case 0: return specials[rng.below(std::size(specials))];
    case 1: return static_cast<double>(static_cast<int>(rng.below(7)) - 3);
    case 2:  // subnormal
      return kelotest::fromBits(sign | mantissa);
    case 3: {  // near either end of the normal range
      const uint64_t exponent = rng.below(2) ? 1 + rng.below(8) : 2038 + rng.below(9);
      return kelotest::fromBits(sign | exponent << 52 | mantissa);
    }
    default:  // any finite magnitude
      return kelotest::fromBits(sign | (1 + rng.below(2046)) << 52 | mantissa);
  }
}

// Values for an operand; a trial may hold imaginary parts of zeros only,
// so that two complex operands can collapse.
Operand randomOperand(Rng& rng, const Dims& dims, bool complex, bool zeroIm) {
  Operand operand{dims, {}, {}, complex};
  const size_t count = kelotest::elementCountOf(dims);
  for (size_t k = 0; k < count; ++k) operand.re.push_back(randomValue(rng));
  if (complex)
    for (size_t k = 0; k < count; ++k)
      operand.im.push_back(zeroIm ? (rng.below(2) ? 0.0 : -0.0) : randomValue(rng));
  return operand;
}

// Shapes as the host reports them: no trailing singletons past the second.
Dims hostShape(Dims dims) {
  while (dims.size() > 2 && dims.back() == 1) dims.pop_back();
  return dims;
}

bool takesExpansionRoute(const Dims& a, const Dims& b) {
  const Dims scalar{1, 1};
  return a != scalar && b != scalar && a != b;
}

// A random compatible pair: C's extents first (0 and 1 included), then per
// dimension each operand full or stretched, and at times cut short so the
// dimension counts differ.
std::pair<Dims, Dims> randomShapes(Rng& rng) {
  for (;;) {
    const size_t dimCount = 2 + rng.below(5);
    Dims a(dimCount), b(dimCount);
    size_t count = 1;
    for (size_t d = 0; d < dimCount; ++d) {
      const size_t pick = rng.below(60);
      const mwSize extent = pick == 0   ? 0
                            : pick < 20 ? 1
                            : pick < 48 ? static_cast<mwSize>(2 + rng.below(3))
                                        : static_cast<mwSize>(5 + rng.below(12));
      const bool fullA = rng.below(2) != 0;
      const bool fullB = !fullA || rng.below(2) != 0;
      a[d] = fullA ? extent : 1;
      b[d] = fullB ? extent : 1;
      count *= static_cast<size_t>(extent == 0 ? 1 : extent);
    }
    for (Dims* dims : {&a, &b})
      if (rng.below(3) == 0)
        std::fill(dims->begin() + 2 + rng.below(dimCount - 1), dims->end(), 1);
    a = hostShape(a);
    b = hostShape(b);
    if (count <= 4000 && takesExpansionRoute(a, b)) return {a, b};
  }
}

// Pairs chosen so that the walk meets every step pattern: both operands
// moving along dimension 0, A or B stretched there, both held (C's
// dimension 0 of extent 1), long and short leading runs, several leading
// dimensions merged into one run, extent-1 dimensions inside a run,
// differing dimension counts and empty results.
const std::pair<Dims, Dims> kChosenShapes[] = {
    {{64, 3}, {64, 1}},
    {{1, 5}, {7, 5}},
    {{7, 5}, {1, 5}},
    {{33, 1}, {1, 17}},
    {{1, 33}, {17, 1}},
    {{1, 3}, {1, 1, 4}},
    {{1, 1, 5}, {1, 3}},
    {{1, 1, 1, 1, 1, 7}, {1, 3}},
    {{3, 4, 2, 5}, {3, 4, 1, 5}},
    {{1, 1, 6}, {4, 3, 6}},
    {{3, 1, 4}, {3, 1, 1, 2}},
    {{2, 1, 3, 1, 2}, {1, 3, 1, 2, 2}},
    {{2, 3}, {2, 3, 4}},
    {{2, 1, 1, 1, 1, 3}, {1, 5}},
    {{5, 1, 3}, {5, 4, 3}},
    {{3, 1, 2, 2}, {3, 4, 1, 2}},
    {{0, 3}, {1, 3}},
    {{2, 0, 3}, {2, 1}},
    {{1, 0}, {4, 1}},
};

std::string shapeText(const Dims& dims) {
  std::string text;
  for (mwSize extent : dims)
    text += (text.empty() ? "" : "x") + std::to_string(extent);
  return text;
}

// One call against the reference; false after the first difference.
bool crossCheck(const std::string& op, const Operand& a, const Operand& b) {
  SCOPED_TRACE(op + " " + shapeText(a.dims) + (a.complex ? " complex" : " real") +
               " with " + shapeText(b.dims) + (b.complex ? " complex" : " real"));
  const kelotest::Answer answer = kelotest::callOperator(op, a, b);
  const kelotest::Expected expected = kelotest::referenceResult(op, a, b);
  kelotest::expectCleanExpansion(answer);
  EXPECT_EQ(answer.classId, expected.logical ? mxLOGICAL_CLASS : mxDOUBLE_CLASS);
  EXPECT_EQ(answer.complex, expected.complex);
  EXPECT_EQ(answer.dims, expected.dims);
  if (::testing::Test::HasFailure()) return false;
  EXPECT_EQ(answer.bytes, expected.bytes);
  struct Plane {
    const std::vector<double>* got;
    const std::vector<double>* want;
    const std::vector<bool>* open;
  };
  const Plane planes[] = {{&answer.re, &expected.re, &expected.openRe},
                          {&answer.im, &expected.im, &expected.openIm}};
  for (const auto& [got, want, open] : planes) {
    EXPECT_EQ(got->size(), want->size());
    for (size_t k = 0; k < got->size() && k < want->size(); ++k) {
      if (!kelotest::matchesReference((*got)[k], (*want)[k], (*open)[k])) {
        ADD_FAILURE() << (got == &answer.re ? "Re" : "Im") << " C[" << k
                      << "] = " << kelotest::describe((*got)[k])
                      << ", expected " << kelotest::describe((*want)[k]);
        return false;
      }
    }
  }
  return !::testing::Test::HasFailure();
}

class RandomCrossCheck
    : public ::testing::TestWithParam<std::tuple<std::string, ComplexityCase>> {};

TEST_P(RandomCrossCheck, MatchesReferenceBitForBit) {
  const std::string op = std::get<0>(GetParam());
  const ComplexityCase cc = std::get<1>(GetParam());
  const bool complexA = kelo::isComplexA(cc), complexB = kelo::isComplexB(cc);
  Rng rng{0x6B656C6FULL * 977 + static_cast<uint64_t>(kelotest::operatorNamed(op)) * 4 +
          static_cast<uint64_t>(cc)};
  auto trial = [&](const Dims& dimsA, const Dims& dimsB) {
    const bool zeroIm = rng.below(4) == 0;
    return crossCheck(op, randomOperand(rng, dimsA, complexA, zeroIm),
                      randomOperand(rng, dimsB, complexB, zeroIm));
  };
  for (const auto& [dimsA, dimsB] : kChosenShapes)
    if (!trial(dimsA, dimsB)) return;
  for (int k = 0; k < 100; ++k) {
    const auto [dimsA, dimsB] = randomShapes(rng);
    if (!trial(dimsA, dimsB)) return;
  }
}

std::string caseLabel(
    const ::testing::TestParamInfo<RandomCrossCheck::ParamType>& info) {
  return std::get<0>(info.param) + "_" + kelotest::caseName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(
    AllOperatorsAndCases, RandomCrossCheck,
    ::testing::Combine(::testing::ValuesIn(kelotest::allOperators()),
                       ::testing::Values(ComplexityCase::RealReal,
                                         ComplexityCase::RealComplex,
                                         ComplexityCase::ComplexReal,
                                         ComplexityCase::ComplexComplex)),
    caseLabel);

}  // namespace
