// Element kernels: and, or, xor of non-zero-ness, and the non-zero-ness of
// each plain class read in place. The result is a logical of non-zero-ness
// alone, so each operand is read once into a mask of bytes (1 where the
// element is not zero, else 0) and the function combines two masks. -0 is
// zero; a NaN never reaches the functions (the host raises its own error
// for it), so the masks of the floating-point classes say whether one was
// read. Every loop is written without a branch and on integer lanes, so
// that it vectorises: GCC keeps a floating-point comparison scalar while
// it may trap (-ftrapping-math).
#ifndef KELO_LOGICAL_FUNCTIONS_H
#define KELO_LOGICAL_FUNCTIONS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/element_values.h"
#include "kernels/evaluation_method.h"
#include "kernels/kernel_family.h"

namespace kelo {

// One element of a mask. C's plane of mxLogical is written as these bytes:
// 0 and 1 are what either host's mxLogical (unsigned char, or bool) holds,
// and a byte may alias any object.
using MaskByte = unsigned char;

// The functions on two mask bytes (0 or 1 each), giving 0 or 1.
struct AndKernel {
  static constexpr KernelFamily family = KernelFamily::Logical;
  static MaskByte of(MaskByte a, MaskByte b) { return a & b; }
};

struct OrKernel {
  static constexpr KernelFamily family = KernelFamily::Logical;
  static MaskByte of(MaskByte a, MaskByte b) { return a | b; }
};

struct XorKernel {
  static constexpr KernelFamily family = KernelFamily::Logical;
  static MaskByte of(MaskByte a, MaskByte b) { return a ^ b; }
};

// c[i] = f(c[i], s[i]) over n mask bytes.
template <typename Kernel>
inline void combineMasks(MaskByte* __restrict c, const MaskByte* __restrict s,
                         size_t n) {
  for (size_t i = 0; i < n; ++i) c[i] = Kernel::of(c[i], s[i]);
}

// The two 32-bit halves of an 8-byte element: 64-bit lanes do not
// vectorise a comparison in SSE2, 32-bit ones do.
struct Halves {
  uint32_t low, high;
};
inline Halves halvesOf(const void* plane, size_t i) {
  uint64_t bits;
  std::memcpy(&bits, static_cast<const unsigned char*>(plane) + 8 * i, sizeof bits);
  return {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
}

// Masks of n elements into out; the floating-point ones return true when
// an element was a NaN. A double is a NaN exactly where its magnitude's
// bits exceed Inf's: high word above 0x7ff00000, or equal to it with a
// low word not zero, that is high + (low != 0) above 0x7ff00000, which
// sets the sign bit of 0x7ff00000 - (high + (low != 0)) (at most
// 0x80000000 is subtracted, so nothing else wraps to it).
inline bool maskOfDoubles(const double* x, size_t n, MaskByte* __restrict out) {
  uint32_t nan = 0;
  for (size_t i = 0; i < n; ++i) {
    const Halves h = halvesOf(x, i);
    const uint32_t magnitude = h.high & 0x7fffffffu;
    out[i] = (h.low | magnitude) != 0;
    nan |= 0x7ff00000u - (magnitude + (h.low != 0));
  }
  return (nan >> 31) != 0;
}

// A single is a NaN exactly where its magnitude exceeds 0x7f800000.
inline bool maskOfSingles(const float* x, size_t n, MaskByte* __restrict out) {
  uint32_t nan = 0;
  for (size_t i = 0; i < n; ++i) {
    uint32_t bits;
    std::memcpy(&bits, x + i, sizeof bits);
    const uint32_t magnitude = bits & 0x7fffffffu;
    out[i] = magnitude != 0;
    nan |= 0x7f800000u - magnitude;
  }
  return (nan >> 31) != 0;
}

// int64 and uint64: zero where both halves are.
inline void maskOfWords64(const void* x, size_t n, MaskByte* __restrict out) {
  for (size_t i = 0; i < n; ++i) {
    const Halves h = halvesOf(x, i);
    out[i] = (h.low | h.high) != 0;
  }
}

// The other integer classes, logical and char.
template <typename Word>
inline void maskOfWords(const Word* x, size_t n, MaskByte* __restrict out) {
  for (size_t i = 0; i < n; ++i) out[i] = x[i] != 0;
}

}  // namespace kelo

#endif
