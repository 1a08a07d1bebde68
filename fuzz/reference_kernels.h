// Fuzzing: the element results of the eleven operators, written from their
// formula tables one case at a time, as the reference for the gateway.
#ifndef KELO_REFERENCE_KERNELS_H
#define KELO_REFERENCE_KERNELS_H

#include <string>

#include "tests/support/nan_trace.h"

namespace kelofuzz {

using kelotest::TracedDouble;
using kelotest::traced;

enum class Operator { Plus, Minus, Times, Rdivide, Ldivide, Eq, Ne, Gt, Ge, Lt, Le };
constexpr int kOperatorCount = 11;

// The names in the order of gateway/operators.def, which Operator follows.
inline const char* operatorName(Operator op) {
#define KELO_OPERATOR(name, id, family, result) #name,
  static const char* const names[] = {
#include "gateway/operators.def"
  };
#undef KELO_OPERATOR
  static_assert(sizeof names / sizeof names[0] == kOperatorCount,
                "one Operator per row of operators.def");
  return names[static_cast<int>(op)];
}

inline bool isComparison(Operator op) { return op >= Operator::Eq; }

// One element of C. An operand without an imaginary plane offers none: its
// imaginary argument is ignored wherever the flag says it is real. Each
// part traces whether a NaN in it is fixed to the bit (nan_trace.h).
struct ReferenceElement {
  TracedDouble re;
  TracedDouble im;  // meaningful where C is complex
  bool truth;       // comparisons
};

// C = A ./ B in the four cases; D is the squared magnitude of a complex B.
inline ReferenceElement referenceQuotient(bool complexA, bool complexB,
                                          TracedDouble reA, TracedDouble imA,
                                          TracedDouble reB, TracedDouble imB) {
  if (!complexB) {
    if (!complexA) return {reA / reB, traced(0.0), false};
    return {reA / reB, imA / reB, false};
  }
  const TracedDouble D = (reB * reB) + (imB * imB);
  if (!complexA) return {(reA * reB) / D, ((-reA) * imB) / D, false};
  return {((reA * reB) + (imA * imB)) / D, ((imA * reB) - (reA * imB)) / D,
          false};
}

// C = A .\ B with A the divisor, term by term as its own table has it: a
// NaN in Re B is never negated, though rdivide's table with the operands
// exchanged would negate it.
inline ReferenceElement referenceLeftQuotient(bool complexA, bool complexB,
                                              TracedDouble reA, TracedDouble imA,
                                              TracedDouble reB, TracedDouble imB) {
  if (!complexA) {
    if (!complexB) return {reB / reA, traced(0.0), false};
    return {reB / reA, imB / reA, false};
  }
  const TracedDouble D = (reA * reA) + (imA * imA);
  if (!complexB) return {(reA * reB) / D, ((-imA) * reB) / D, false};
  return {((reA * reB) + (imA * imB)) / D, ((reA * imB) - (imA * reB)) / D,
          false};
}

// Equality of both parts, an operand without an imaginary plane taking
// part with +0 there (so an imaginary -0 of the other one still equals).
inline bool referenceEqual(bool complexA, bool complexB, double reA,
                           double imA, double reB, double imB) {
  const double partA = complexA ? imA : 0.0;
  const double partB = complexB ? imB : 0.0;
  return reA == reB && partA == partB;
}

inline ReferenceElement referenceElement(Operator op, bool complexA,
                                         bool complexB, double a, double ai,
                                         double b, double bi) {
  const TracedDouble reA = traced(a), imA = traced(ai), reB = traced(b),
                     imB = traced(bi);
  switch (op) {
    case Operator::Plus:
      // the real operand takes no part in Im C: the other's is copied
      if (complexA && complexB) return {reA + reB, imA + imB, false};
      return {reA + reB, complexA ? imA : imB, false};
    case Operator::Minus:
      // Im C of a real A is Im B with its sign bit flipped, not 0 - Im B
      if (complexA && complexB) return {reA - reB, imA - imB, false};
      return {reA - reB, complexA ? imA : -imB, false};
    case Operator::Times:
      if (complexA && complexB)
        return {(reA * reB) - (imA * imB), (imA * reB) + (reA * imB), false};
      if (complexA) return {reA * reB, imA * reB, false};
      if (complexB) return {reA * reB, reA * imB, false};
      return {reA * reB, traced(0.0), false};
    case Operator::Rdivide:
      return referenceQuotient(complexA, complexB, reA, imA, reB, imB);
    case Operator::Ldivide:
      return referenceLeftQuotient(complexA, complexB, reA, imA, reB, imB);
    case Operator::Eq:
      return {reA, imA, referenceEqual(complexA, complexB, a, ai, b, bi)};
    case Operator::Ne:
      return {reA, imA, !referenceEqual(complexA, complexB, a, ai, b, bi)};
    case Operator::Gt: return {reA, imA, a > b};
    case Operator::Ge: return {reA, imA, a >= b};
    case Operator::Lt: return {reA, imA, a < b};
    case Operator::Le: return {reA, imA, a <= b};
  }
  return {reA, imA, false};
}

}  // namespace kelofuzz

#endif
