// Kernel tests: an independent reference for all eleven operators. It
// applies the formula tables element by element and finds every operand
// element from C's subscripts, with no plan, strides or cursors.
#ifndef KELO_REFERENCE_OPERATORS_H
#define KELO_REFERENCE_OPERATORS_H

#include <algorithm>
#include <string>
#include <vector>

#include "kernels/kernel_test_support.h"
#include "support/nan_trace.h"

namespace kelotest {

enum class Operator { Plus, Minus, Times, Rdivide, Ldivide, Eq, Ne, Gt, Ge, Lt, Le };

inline Operator operatorNamed(const std::string& name) {
  const std::vector<std::string>& names = allOperators();
  const auto found = std::find(names.begin(), names.end(), name);
  return static_cast<Operator>(found - names.begin());
}

struct Parts {
  TracedDouble re, im;
};

// One element of an arithmetic operator, as the formula tables give it,
// with each part's NaN traced (see nan_trace.h). A real operand's
// imaginary value is not read.
inline Parts referenceArithmetic(Operator op, ComplexityCase cc, double a,
                                 double ai, double b, double bi) {
  const bool cA = kelo::isComplexA(cc), cB = kelo::isComplexB(cc);
  const TracedDouble reA = traced(a), imA = traced(ai), reB = traced(b),
                     imB = traced(bi), zero = traced(0.0);
  switch (op) {
    case Operator::Plus:
      if (cA && cB) return {reA + reB, imA + imB};
      return {reA + reB, cA ? imA : cB ? imB : zero};
    case Operator::Minus:
      if (cA && cB) return {reA - reB, imA - imB};
      return {reA - reB, cA ? imA : cB ? -imB : zero};
    case Operator::Times:
      if (cA && cB) return {reA * reB - imA * imB, imA * reB + reA * imB};
      if (cA) return {reA * reB, imA * reB};
      if (cB) return {reA * reB, reA * imB};
      return {reA * reB, zero};
    case Operator::Rdivide: {
      if (!cB) return {reA / reB, cA ? imA / reB : zero};
      const TracedDouble D = reB * reB + imB * imB;
      if (cA) return {(reA * reB + imA * imB) / D, (imA * reB - reA * imB) / D};
      return {(reA * reB) / D, ((-reA) * imB) / D};
    }
    case Operator::Ldivide: {
      if (!cA) return {reB / reA, cB ? imB / reA : zero};
      const TracedDouble D = reA * reA + imA * imA;
      if (cB) return {(reA * reB + imA * imB) / D, (reA * imB - imA * reB) / D};
      return {(reA * reB) / D, ((-imA) * reB) / D};
    }
    default:
      return {zero, zero};
  }
}

// One element of a relational operator: 1 or 0. A real operand counts as
// having imaginary part +0 in eq and ne.
inline unsigned char referenceComparison(Operator op, ComplexityCase cc,
                                         double reA, double imA, double reB,
                                         double imB) {
  const double iA = kelo::isComplexA(cc) ? imA : 0.0;
  const double iB = kelo::isComplexB(cc) ? imB : 0.0;
  const bool equal = reA == reB && iA == iB;
  switch (op) {
    case Operator::Eq: return equal;
    case Operator::Ne: return !equal;
    case Operator::Gt: return reA > reB;
    case Operator::Ge: return reA >= reB;
    case Operator::Lt: return reA < reB;
    case Operator::Le: return reA <= reB;
    default: return 0;
  }
}

// What the operator must hand back for A and B: class, complexity, shape
// and every element.
struct Expected {
  bool logical = false;
  bool complex = false;
  Dims dims;
  std::vector<double> re, im;
  std::vector<bool> openRe, openIm;  // NaNs that any NaN may stand for
  std::vector<unsigned char> bytes;
};

inline size_t paddedExtent(const Dims& dims, size_t d) {
  return d < dims.size() ? static_cast<size_t>(dims[d]) : 1;
}

// Shapes must be compatible: per dimension equal extents or one of them 1.
inline Expected referenceResult(const std::string& name, const Operand& a,
                                const Operand& b) {
  const Operator op = operatorNamed(name);
  const ComplexityCase cc =
      a.complex ? (b.complex ? ComplexityCase::ComplexComplex
                             : ComplexityCase::ComplexReal)
                : (b.complex ? ComplexityCase::RealComplex
                             : ComplexityCase::RealReal);
  const size_t dimCount = std::max(a.dims.size(), b.dims.size());
  std::vector<size_t> extentC(dimCount);
  size_t count = 1;
  for (size_t d = 0; d < dimCount; ++d) {
    const size_t eA = paddedExtent(a.dims, d), eB = paddedExtent(b.dims, d);
    extentC[d] = eA == 1 ? eB : eA;
    count *= extentC[d];
  }
  Expected expected;
  expected.logical = op >= Operator::Eq;
  expected.complex = !expected.logical && cc != ComplexityCase::RealReal;
  for (size_t extent : extentC) expected.dims.push_back(static_cast<mwSize>(extent));
  // The host keeps no trailing singleton dimensions beyond the second.
  while (expected.dims.size() > 2 && expected.dims.back() == 1)
    expected.dims.pop_back();

  for (size_t c = 0; c < count; ++c) {
    size_t rest = c, indexA = 0, indexB = 0, unitA = 1, unitB = 1;
    for (size_t d = 0; d < dimCount; ++d) {
      const size_t subscript = rest % extentC[d];
      rest /= extentC[d];
      const size_t eA = paddedExtent(a.dims, d), eB = paddedExtent(b.dims, d);
      if (eA != 1) indexA += subscript * unitA;
      if (eB != 1) indexB += subscript * unitB;
      unitA *= eA;
      unitB *= eB;
    }
    const double reA = a.re[indexA], imA = a.complex ? a.im[indexA] : 0.0;
    const double reB = b.re[indexB], imB = b.complex ? b.im[indexB] : 0.0;
    if (expected.logical) {
      expected.bytes.push_back(referenceComparison(op, cc, reA, imA, reB, imB));
    } else {
      const Parts parts = referenceArithmetic(op, cc, reA, imA, reB, imB);
      expected.re.push_back(parts.re.value);
      expected.openRe.push_back(parts.re.open);
      if (expected.complex) {
        expected.im.push_back(parts.im.value);
        expected.openIm.push_back(parts.im.open);
      }
    }
  }
  // Two complex operands of an arithmetic operator give a real result
  // when no imaginary value is non-zero (NaN counts as non-zero).
  if (cc == ComplexityCase::ComplexComplex && expected.complex &&
      std::all_of(expected.im.begin(), expected.im.end(),
                  [](double im) { return im == 0.0; })) {
    expected.complex = false;
    expected.im.clear();
    expected.openIm.clear();
  }
  return expected;
}

}  // namespace kelotest

#endif
