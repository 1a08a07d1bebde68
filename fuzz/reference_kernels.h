// Fuzzing: the element results of the eleven operators, written from their
// formula tables one case at a time, as the reference for the gateway.
#ifndef KELO_REFERENCE_KERNELS_H
#define KELO_REFERENCE_KERNELS_H

#include <string>

namespace kelofuzz {

enum class Operator { Plus, Minus, Times, Rdivide, Ldivide, Eq, Ne, Gt, Ge, Lt, Le };
constexpr int kOperatorCount = 11;

inline const char* operatorName(Operator op) {
  static const char* const names[kOperatorCount] = {
      "plus", "minus", "times", "rdivide", "ldivide", "eq",
      "ne",   "gt",    "ge",    "lt",      "le"};
  return names[static_cast<int>(op)];
}

inline bool isComparison(Operator op) { return op >= Operator::Eq; }

// One element of C. An operand without an imaginary plane offers none: its
// imaginary argument is ignored wherever the flag says it is real.
struct ReferenceElement {
  double re;
  double im;   // meaningful where C is complex
  bool truth;  // comparisons
};

// C = A ./ B in the four cases; D is the squared magnitude of a complex B.
inline ReferenceElement referenceQuotient(bool complexA, bool complexB,
                                          double reA, double imA, double reB,
                                          double imB) {
  if (!complexB) {
    if (!complexA) return {reA / reB, 0.0, false};
    return {reA / reB, imA / reB, false};
  }
  const double D = (reB * reB) + (imB * imB);
  if (!complexA) return {(reA * reB) / D, ((-reA) * imB) / D, false};
  return {((reA * reB) + (imA * imB)) / D, ((imA * reB) - (reA * imB)) / D,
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
                                         bool complexB, double reA, double imA,
                                         double reB, double imB) {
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
      return {reA * reB, 0.0, false};
    case Operator::Rdivide:
      return referenceQuotient(complexA, complexB, reA, imA, reB, imB);
    case Operator::Ldivide:
      // B ./ A: the same values as rdivide with the operands exchanged
      // (products commute exactly; only a NaN's sign may differ)
      return referenceQuotient(complexB, complexA, reB, imB, reA, imA);
    case Operator::Eq:
      return {0, 0, referenceEqual(complexA, complexB, reA, imA, reB, imB)};
    case Operator::Ne:
      return {0, 0, !referenceEqual(complexA, complexB, reA, imA, reB, imB)};
    case Operator::Gt: return {0, 0, reA > reB};
    case Operator::Ge: return {0, 0, reA >= reB};
    case Operator::Lt: return {0, 0, reA < reB};
    case Operator::Le: return {0, 0, reA <= reB};
  }
  return {0, 0, false};
}

}  // namespace kelofuzz

#endif
