// Element kernels: and, or, xor of non-zero-ness. Real operands only, read
// as doubles: every plain class converts to a double that is zero exactly
// where the element is. -0 is zero; a NaN never reaches these (the host
// raises its own error for it). Each is written without a branch, so the
// walk's loops vectorise.
#ifndef KELO_LOGICAL_FUNCTIONS_H
#define KELO_LOGICAL_FUNCTIONS_H

#include "kernels/element_values.h"
#include "kernels/evaluation_method.h"
#include "kernels/kernel_family.h"

namespace kelo {

struct AndKernel {
  static constexpr KernelFamily family = KernelFamily::Logical;
  // C = (A != 0) & (B != 0)
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) {
    return static_cast<bool>((reA != 0.0) & (reB != 0.0));
  }
};

struct OrKernel {
  static constexpr KernelFamily family = KernelFamily::Logical;
  // C = (A != 0) | (B != 0)
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) {
    return static_cast<bool>((reA != 0.0) | (reB != 0.0));
  }
};

struct XorKernel {
  static constexpr KernelFamily family = KernelFamily::Logical;
  // C = (A != 0) ^ (B != 0)
  template <ComplexityCase>
  static bool element(double reA, double, double reB, double) {
    return static_cast<bool>((reA != 0.0) ^ (reB != 0.0));
  }
};

}  // namespace kelo

#endif
