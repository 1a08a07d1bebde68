// Exact unsigned 64-bit products for the references, with the overflow
// said instead of wrapped: plain division, no compiler builtins and no
// 128-bit type, so the references build for 32-bit targets and any
// C++17 compiler.
#ifndef KELO_FUZZ_CHECKED_ARITHMETIC_H
#define KELO_FUZZ_CHECKED_ARITHMETIC_H

#include <cstdint>
#include <limits>

namespace kelofuzz {

// *product = a * b unless that exceeds 64 bits; true when it does (and
// *product is left alone).
inline bool multiplyOverflows(uint64_t a, uint64_t b, uint64_t* product) {
  if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) return true;
  *product = a * b;
  return false;
}

// a * b, or the largest 64-bit value when the product is beyond it.
inline uint64_t saturatingProduct(uint64_t a, uint64_t b) {
  uint64_t product = 0;
  return multiplyOverflows(a, b, &product)
             ? std::numeric_limits<uint64_t>::max()
             : product;
}

}  // namespace kelofuzz

#endif
