// Element kernels: max and min of two real values of one class, by the
// rule the host's own max and min follow (read from the host by the
// direct route, gateway/direct_extremum.h): where the host prefers one
// operand on ties and on two NaNs, a kernel that prefers the first; for any
// other rule, a chain of selects that reads the rule as loop-invariant data.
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

// Each step a select on one comparison, the rule's choices selects on
// loop-invariant flags: written so, the loops vectorise (a select on a
// boolean combination of comparisons did not, and ran several times
// slower per element). The steps in turn: the operand beyond the other;
// of equal values (which differ in bits only as -0 and +0) the rule's;
// where A is NaN, B, or of two NaNs the rule's.
template <Extremum which, typename Real>
inline Real extremumOfReals(Real a, Real b, ExtremumRule rule) {
  constexpr bool isMax = which == Extremum::Max;
  Real r = (isMax ? a < b : b < a) ? b : a;
  // ordered: +0 for max (B where A is -0), -0 for min (B where B is -0)
  const Real ordered = std::copysign(Real(1), isMax ? a : b) < Real(0) ? b : a;
  const Real tieValue = rule.zeroTieTakesB ? b : rule.zeroTieOrdered ? ordered : a;
  r = a == b ? tieValue : r;
  const Real pairValue = rule.nanPairTakesB ? b : a;
  const Real nanAValue = b != b ? pairValue : b;
  return a != a ? nanAValue : r;
}

// The same where the host answers the first operand both of equal values
// and of two NaNs (Octave does): two selects, on one comparison each. The
// second operand's preference is this with the operands swapped.
template <Extremum which, typename Real>
inline Real extremumPreferringFirst(Real x, Real y) {
  const Real r = (which == Extremum::Max ? y <= x : x <= y) ? x : y;
  return y != y ? x : r;
}

// Which operand a rule prefers wherever it prefers one, or neither (the
// general chain then follows it).
enum class Preferred { Neither, First, Second };

inline Preferred preferredOperand(ExtremumRule rule) {
  if (rule.zeroTieOrdered || rule.zeroTieTakesB != rule.nanPairTakesB)
    return Preferred::Neither;
  return rule.nanPairTakesB ? Preferred::Second : Preferred::First;
}

template <Extremum which, typename Integer>
inline Integer extremumOfIntegers(Integer a, Integer b) {
  const bool beyond = which == Extremum::Max ? a < b : b < a;
  return beyond ? b : a;
}

// The walk's element function for doubles: the first operand preferred
// (the gateway swaps the operands for a host that prefers the second). The
// walk's double results are value pairs; the imaginary part stays
// unwritten for a real C.
template <Extremum which>
struct PreferringFirstElement {
  ComplexParts operator()(double reA, double, double reB, double) const {
    return {extremumPreferringFirst<which>(reA, reB), 0.0};
  }
};

}  // namespace kelo

#endif
