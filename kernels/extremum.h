// Element kernels: max and min of two real values of one class, by the
// rule the host's own max and min follow (read from the host by the
// direct route, gateway/direct_extremum.h). The rule is loop-invariant
// data, one instance per function whatever the rule: branch-free selects.
#ifndef KELO_EXTREMUM_H
#define KELO_EXTREMUM_H

#include <cmath>

#include "kernels/element_values.h"
#include "kernels/evaluation_method.h"

namespace kelo {

enum class Extremum { None, Max, Min };

// How the host's max or min answers one floating-point class, where the
// kernels can follow it: NaN is always left out (the other operand's
// value); of two NaNs, A's bits or B's; of -0 and +0, A's, B's, or the
// ordered one (+0 for max, -0 for min).
struct ExtremumRule {
  bool follows;         // the host's answers match the fields below
  bool nanPairTakesB;   // two NaNs: B's bits (else A's)
  bool zeroTieTakesB;   // -0 and +0: B's (else A's, unless ordered)
  bool zeroTieOrdered;  // -0 and +0: +0 for max, -0 for min
};

template <Extremum which, typename Real>
inline Real extremumOfReals(Real a, Real b, ExtremumRule rule) {
  const bool nanA = a != a;
  const bool nanB = b != b;
  const bool beyond = which == Extremum::Max ? a < b : b < a;
  const bool tie = a == b;  // equal values differ in bits only as -0 and +0
  const bool signOfOrdered = std::signbit(which == Extremum::Max ? a : b);
  const bool tieTakesB = rule.zeroTieTakesB | (rule.zeroTieOrdered & signOfOrdered);
  const bool takesB = (nanA & (!nanB | rule.nanPairTakesB)) | beyond | (tie & tieTakesB);
  return takesB ? b : a;
}

template <Extremum which, typename Integer>
inline Integer extremumOfIntegers(Integer a, Integer b) {
  const bool beyond = which == Extremum::Max ? a < b : b < a;
  return beyond ? b : a;
}

// The walk's element function for doubles: one instance per function,
// whatever rule the host follows. The walk's double results are value
// pairs; the imaginary part stays unwritten for a real C.
template <Extremum which>
struct ExtremumElement {
  ExtremumRule rule;
  ComplexParts operator()(double reA, double, double reB, double) const {
    return {extremumOfReals<which>(reA, reB, rule), 0.0};
  }
};

}  // namespace kelo

#endif
