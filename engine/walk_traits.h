// Expansion engine: the facts a block loop is chosen by, the same at run
// time (chooseWalkStrategy) and at compile time (the loop instances of
// broadcast_walk.h): what the element function allows and which instance
// of the loops serves the layout.
#ifndef KELO_WALK_TRAITS_H
#define KELO_WALK_TRAITS_H

#include <cstddef>
#include <type_traits>

#include "engine/element_types.h"
#include "engine/packed_backend.h"
#include "engine/walk_layout.h"
#include "engine/walk_tuning.h"

namespace kelo {

// What the element function lets the walk do.
struct WalkTraits {
  bool packs;           // a comparison the back-end packs (real parts decide it)
  bool holdsRuns;       // a double C: a run can sit in registers (both planes
                        // where complex)
  bool packsBothParts;  // eq or ne of a complex operand: packed tiles of runs
                        // compare both planes
  bool holdsColumns;    // a double C of operands both real or both complex:
                        // a column can sit in registers against a row (for
                        // one complex operand and one real these loops made
                        // times and rdivide a quarter slower to compile)
  bool logicalResult;   // a logical C: a copy of the loops may serve it
};

constexpr WalkTraits walkTraits(Relation packed, Relation packedBothParts,
                                bool doubleResult, bool operandsAlike) {
  return {kPackedComparisons && packed != Relation::None, doubleResult,
          kPackedComparisons && packedBothParts != Relation::None,
          doubleResult && operandsAlike, !doubleResult};
}

// The traits of a kernel's element function for one case, from the
// relation the kernel names (None: arithmetic): what KernelElement gives
// the walk, for code that knows the operator only at run time.
constexpr WalkTraits kernelWalkTraits(Relation kernelRelation, ComplexityCase cc,
                                      bool doubleResult) {
  return walkTraits(packableRelation(kernelRelation, cc),
                    bothPartsRelation(kernelRelation, cc), doubleResult,
                    isComplexA(cc) == isComplexB(cc));
}

// The same for an element function known at compile time.
template <bool complexA, bool complexB, typename ElementC, typename ElementFunction>
constexpr WalkTraits walkTraitsOf() {
  return walkTraits(PackedRelationOf<ElementFunction>::value,
                    PackedBothPartsOf<ElementFunction>::value,
                    std::is_same_v<ElementC, double>, complexA == complexB);
}

// The build option KELO_WALK=plain forces the plain strategy for every
// shape, the reference every other strategy is compared with.
#ifdef KELO_WALK_PLAIN
constexpr bool kForcePlainWalk = true;
#else
constexpr bool kForcePlainWalk = false;
#endif

// The operand whose run every row repeats, for the loops that hold it.
enum class Held { None, A, B };

// One instance of the block loops: the traits, the run's step pattern
// (a run in which neither operand moves takes the pattern of both), its
// fixed length (0: the length at run time) and the copy (secondCopy: the
// SSE4.2 one). A loop's takes() reads only these, so the instance that
// the decision picks compiles the loop the decision names.
struct WalkInstance {
  WalkTraits traits;
  bool moveA;
  bool moveB;
  std::ptrdiff_t fixedLength;
  bool secondCopy;
};

inline bool hasFixedLength(const Run& run) {
  return run.length >= 2 && run.length <= kFixedLengthMax;
}

// The instance the walk takes for a layout and a strategy's fixed and
// copy columns.
inline WalkInstance walkInstanceFor(const WalkLayout& layout, WalkTraits traits,
                                    bool takesFixedLength, bool secondCopy) {
  const Run& run = layout.run;
  const bool neither = !run.moveA && !run.moveB;
  return {traits, run.moveA || neither, run.moveB || neither,
          takesFixedLength && hasFixedLength(run) ? run.length : 0, secondCopy};
}

}  // namespace kelo

#endif
