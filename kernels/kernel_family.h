// Element kernels: the families they come in, one header each. Each kernel
// names its own, so the operator table reads it from the kernel its row
// names.
#ifndef KELO_KERNEL_FAMILY_H
#define KELO_KERNEL_FAMILY_H

namespace kelo {

enum class KernelFamily { Sum, Difference, Product, Quotient, Comparison, Logical };

}  // namespace kelo

#endif
