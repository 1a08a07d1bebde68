// Gateway: the operator table, one row per deliverable, from the rows of
// operators.def. A row is all that tells one deliverable from another: its
// names, its kernel (and through it the family) and its result class.
#ifndef KELO_OPERATOR_TABLE_H
#define KELO_OPERATOR_TABLE_H

#include "kernels/comparison.h"
#include "kernels/kernel_family.h"
#include "kernels/product.h"
#include "kernels/quotient.h"
#include "kernels/sum_difference.h"

namespace kelo {

enum class ResultClass { Double, Logical };

struct OperatorSpec {
  const char* deliverable;
  const char* operatorName;  // passed unchanged to the host's "builtin"
  KernelFamily family;
  ResultClass resultClass;   // logical results never collapse
};

#define KELO_OPERATOR(name, id, kernel, result) id,
enum class OperatorId {
#include "gateway/operators.def"
};
#undef KELO_OPERATOR

#define KELO_OPERATOR(name, id, kernel, result) \
  {"kelo_" #name, #name, kernel::family, ResultClass::result},
inline constexpr OperatorSpec kOperatorTable[] = {
#include "gateway/operators.def"
};
#undef KELO_OPERATOR

constexpr const OperatorSpec& operatorSpec(OperatorId id) {
  return kOperatorTable[static_cast<int>(id)];
}

// The kernel a row names: KernelOf<id>::type.
template <OperatorId id>
struct KernelOf;
#define KELO_OPERATOR(name, id, kernel, result) \
  template <>                                   \
  struct KernelOf<OperatorId::id> {             \
    using type = kernel;                        \
  };
#include "gateway/operators.def"
#undef KELO_OPERATOR

// The comparison a row's kernel makes of real parts (None: arithmetic),
// for code that knows the operator only at run time.
inline Relation relationOf(OperatorId id) {
  switch (id) {
#define KELO_OPERATOR(name, id, kernel, result) \
  case OperatorId::id:                          \
    return RelationOf<kernel>::value;
#include "gateway/operators.def"
#undef KELO_OPERATOR
  }
  return Relation::None;
}

}  // namespace kelo

#endif
