// Expansion engine: what the walk hands to an element function and takes
// back. Shared by the walk, the kernels and the gateway.
#ifndef KELO_ELEMENT_TYPES_H
#define KELO_ELEMENT_TYPES_H

#include <type_traits>

namespace kelo {

// Which operands are complex, A named first; fixed for a whole walk.
enum class ComplexityCase { RealReal, RealComplex, ComplexReal, ComplexComplex };

constexpr bool isComplexA(ComplexityCase cc) {
  return cc == ComplexityCase::ComplexReal || cc == ComplexityCase::ComplexComplex;
}
constexpr bool isComplexB(ComplexityCase cc) {
  return cc == ComplexityCase::RealComplex || cc == ComplexityCase::ComplexComplex;
}

// What an arithmetic element function yields; im is stored only where C is
// complex.
struct ComplexParts {
  double re;
  double im;
};

// The IEEE comparison a comparison kernel makes of its real parts.
enum class Relation { None, Eq, Ne, Gt, Ge, Lt, Le };

// The relation of two real parts, as the comparison kernels decide it
// where it decides the element alone (see packableRelation).
template <Relation relation>
constexpr bool relationHolds(double a, double b) {
  if constexpr (relation == Relation::Eq) return a == b;
  if constexpr (relation == Relation::Ne) return !(a == b);
  if constexpr (relation == Relation::Gt) return a > b;
  if constexpr (relation == Relation::Ge) return a >= b;
  if constexpr (relation == Relation::Lt) return a < b;
  if constexpr (relation == Relation::Le) return a <= b;
  return false;
}

template <typename Kernel, typename = void>
struct RelationOf {
  static constexpr Relation value = Relation::None;
};
template <typename Kernel>
struct RelationOf<Kernel, std::void_t<decltype(Kernel::relation)>> {
  static constexpr Relation value = Kernel::relation;
};

// The ordered comparisons read real parts only, in every case; eq and ne
// read imaginary parts too unless both operands are real.
constexpr Relation packableRelation(Relation relation, ComplexityCase cc) {
  const bool realPartsOnly = relation == Relation::Gt || relation == Relation::Ge ||
                             relation == Relation::Lt || relation == Relation::Le;
  return realPartsOnly || cc == ComplexityCase::RealReal ? relation : Relation::None;
}

// eq and ne of a complex operand: the relation of the real parts and that
// of the imaginary parts (a real operand's counting as +0) together decide
// the element, the walk's packed tiles of runs comparing both planes.
constexpr Relation bothPartsRelation(Relation relation, ComplexityCase cc) {
  const bool equality = relation == Relation::Eq || relation == Relation::Ne;
  return equality && cc != ComplexityCase::RealReal ? relation : Relation::None;
}

// A kernel's element function for one case, as the walk applies it.
// `packed` names the comparison that the walk may apply to several
// elements at once instead (None: element by element only);
// `packedBothParts` the same where both planes are compared.
template <typename Kernel, ComplexityCase cc>
struct KernelElement {
  static constexpr Relation packed = packableRelation(RelationOf<Kernel>::value, cc);
  static constexpr Relation packedBothParts =
      bothPartsRelation(RelationOf<Kernel>::value, cc);
  auto operator()(double reA, double imA, double reB, double imB) const {
    return Kernel::template element<cc>(reA, imA, reB, imB);
  }
};

// What the walk may pack for an element function: nothing for any other
// function (a test's recording lambda, say).
template <typename ElementFunction, typename = void>
struct PackedRelationOf {
  static constexpr Relation value = Relation::None;
};
template <typename ElementFunction>
struct PackedRelationOf<ElementFunction,
                        std::void_t<decltype(ElementFunction::packed)>> {
  static constexpr Relation value = ElementFunction::packed;
};

template <typename ElementFunction, typename = void>
struct PackedBothPartsOf {
  static constexpr Relation value = Relation::None;
};
template <typename ElementFunction>
struct PackedBothPartsOf<ElementFunction,
                         std::void_t<decltype(ElementFunction::packedBothParts)>> {
  static constexpr Relation value = ElementFunction::packedBothParts;
};

}  // namespace kelo

#endif
