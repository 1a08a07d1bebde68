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

// Masks of n elements into out; the floating-point ones return true when
// an element was a NaN. For a double, with m its magnitude's bits: m is 0
// for +0 and -0 alone, and m + (2^63 - 1) carries into the top bit for
// every other m (at most 2^64 - 2: no wrap); m exceeds Inf's bits exactly
// for a NaN, which sets the top bit of Inf's bits - m. Shifts, adds and
// subtractions of 64-bit lanes are SSE2, a 64-bit comparison is not.
inline bool maskOfDoubles(const double* x, size_t n, MaskByte* __restrict out) {
  uint64_t nan = 0;
  for (size_t i = 0; i < n; ++i) {
    uint64_t bits;
    std::memcpy(&bits, x + i, sizeof bits);
    const uint64_t magnitude = bits & 0x7fffffffffffffffu;
    out[i] = static_cast<MaskByte>((magnitude + 0x7fffffffffffffffu) >> 63);
    nan |= 0x7ff0000000000000u - magnitude;
  }
  return (nan >> 63) != 0;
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

// int64 and uint64, as unsigned words: u | -u has its top bit set for
// every u but 0 (u or 2^64 - u is at least 2^63), again without a 64-bit
// comparison.
inline void maskOfWords64(const uint64_t* x, size_t n, MaskByte* __restrict out) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<MaskByte>((x[i] | (0 - x[i])) >> 63);
}

// The other integer classes, logical and char.
template <typename Word>
inline void maskOfWords(const Word* x, size_t n, MaskByte* __restrict out) {
  for (size_t i = 0; i < n; ++i) out[i] = x[i] != 0;
}

}  // namespace kelo

#endif
