// Element kernels: comparisons. Exact IEEE comparisons; +0 equals -0 and
// NaN is unordered with everything. eq and ne compare both parts, an
// operand without an imaginary plane counting as +0 there; the ordered
// tests compare real parts only, so imaginary parts never decide them.
#ifndef KELO_COMPARISON_H
#define KELO_COMPARISON_H

#include "engine/element_types.h"
#include "kernels/evaluation_method.h"

namespace kelo {

// The imaginary pair of eq and ne, compared only after equal real parts.
template <ComplexityCase cc>
inline bool imaginaryPartsEqual(double imA, double imB) {
  if constexpr (cc == ComplexityCase::RealComplex) return imB == 0.0;
  if constexpr (cc == ComplexityCase::ComplexReal) return imA == 0.0;
  if constexpr (cc == ComplexityCase::ComplexComplex) return imA == imB;
  return true;
}

struct EqKernel {
  // Re A == Re B and Im A == Im B
  template <ComplexityCase cc>
  static bool element(double reA, double imA, double reB, double imB) {
    return reA == reB && imaginaryPartsEqual<cc>(imA, imB);
  }
};

struct NeKernel {
  // the exact complement of eq: 1 where a pair differs or is unordered
  template <ComplexityCase cc>
  static bool element(double reA, double imA, double reB, double imB) {
    return !(reA == reB && imaginaryPartsEqual<cc>(imA, imB));
  }
};

struct GtKernel {
  // Re A > Re B
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) { return reA > reB; }
};

struct GeKernel {
  // Re A >= Re B
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) { return reA >= reB; }
};

struct LtKernel {
  // Re A < Re B
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) { return reA < reB; }
};

struct LeKernel {
  // Re A <= Re B
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) { return reA <= reB; }
};

}  // namespace kelo

#endif
