// Gateway: the operator table, one row per deliverable, from the rows of
// operators.def. A row is all that tells one deliverable from another.
#ifndef KELO_OPERATOR_TABLE_H
#define KELO_OPERATOR_TABLE_H

namespace kelo {

enum class KernelFamily { Sum, Difference, Product, Quotient, Comparison };
enum class ResultClass { Double, Logical };

struct OperatorSpec {
  const char* deliverable;
  const char* operatorName;  // passed unchanged to the host's "builtin"
  KernelFamily family;
  ResultClass resultClass;   // logical results never collapse
};

#define KELO_OPERATOR(name, id, family, result) id,
enum class OperatorId {
#include "gateway/operators.def"
};
#undef KELO_OPERATOR

#define KELO_OPERATOR(name, id, family, result) \
  {"kelo_" #name, #name, KernelFamily::family, ResultClass::result},
inline constexpr OperatorSpec kOperatorTable[] = {
#include "gateway/operators.def"
};
#undef KELO_OPERATOR

constexpr const OperatorSpec& operatorSpec(OperatorId id) {
  return kOperatorTable[static_cast<int>(id)];
}

}  // namespace kelo

#endif
