// Gateway: the operator table, one row per deliverable.
// A row is all that tells one deliverable from another.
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

enum class OperatorId { Plus, Minus, Times, Rdivide, Ldivide, Eq, Ne, Gt, Ge, Lt, Le };

inline constexpr OperatorSpec kOperatorTable[] = {
    {"kelo_plus", "plus", KernelFamily::Sum, ResultClass::Double},
    {"kelo_minus", "minus", KernelFamily::Difference, ResultClass::Double},
    {"kelo_times", "times", KernelFamily::Product, ResultClass::Double},
    {"kelo_rdivide", "rdivide", KernelFamily::Quotient, ResultClass::Double},
    {"kelo_ldivide", "ldivide", KernelFamily::Quotient, ResultClass::Double},
    {"kelo_eq", "eq", KernelFamily::Comparison, ResultClass::Logical},
    {"kelo_ne", "ne", KernelFamily::Comparison, ResultClass::Logical},
    {"kelo_gt", "gt", KernelFamily::Comparison, ResultClass::Logical},
    {"kelo_ge", "ge", KernelFamily::Comparison, ResultClass::Logical},
    {"kelo_lt", "lt", KernelFamily::Comparison, ResultClass::Logical},
    {"kelo_le", "le", KernelFamily::Comparison, ResultClass::Logical},
};

constexpr const OperatorSpec& operatorSpec(OperatorId id) {
  return kOperatorTable[static_cast<int>(id)];
}

}  // namespace kelo

#endif
