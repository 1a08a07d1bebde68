// Fuzzing: reads a fuzzer's bytes as a sequence of small fields, so one
// input decodes the same way in a fuzz target and in a regression test.
#ifndef KELO_FUZZ_INPUT_H
#define KELO_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>

#include "fuzz/checked_arithmetic.h"
#include "mex.h"

namespace kelofuzz {

struct FuzzInput {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

inline bool exhausted(const FuzzInput& in) { return in.offset >= in.size; }

// Past the end every byte reads as 0, so a short input is still a case.
inline uint8_t takeByte(FuzzInput& in) {
  return exhausted(in) ? 0 : in.data[in.offset++];
}

inline double takeRawDouble(FuzzInput& in) {
  uint8_t bytes[8];
  for (uint8_t& byte : bytes) byte = takeByte(in);
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

constexpr uint64_t kMaxExtent =
    static_cast<uint64_t>(std::numeric_limits<mwSize>::max());

// Extents near the host type's limit, relative to that type, so that the
// same input asks the same question of a 32-bit and a 64-bit host.
inline uint64_t integerSquareRoot(uint64_t n) {
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
  uint64_t square = 0;
  while (multiplyOverflows(root, root, &square) || square > n) --root;
  while (!multiplyOverflows(root + 1, root + 1, &square) && square <= n) ++root;
  return root;
}

inline mwSize nearLimitExtent(uint8_t index) {
  const uint64_t root = integerSquareRoot(kMaxExtent);
  const uint64_t table[16] = {kMaxExtent,       kMaxExtent - 1,
                              kMaxExtent / 2,   kMaxExtent / 2 + 1,
                              root,             root + 1,
                              65536,            65535,
                              kMaxExtent / 3,   kMaxExtent / 6 + 1,
                              uint64_t{1} << 20, uint64_t{1} << 30,
                              uint64_t{1} << 31, uint64_t{1} << 32,
                              46341,            kMaxExtent / 65536 + 1};
  const uint64_t extent = table[index % 16];
  return static_cast<mwSize>(extent < kMaxExtent ? extent : kMaxExtent);
}

// One byte per extent: below 0xF0 it is an extent from 0 to 6 (byte % 7,
// so bytes 0..6 read as themselves); from 0xF0 up, an extent near the limit.
inline mwSize takeExtent(FuzzInput& in) {
  const uint8_t byte = takeByte(in);
  if (byte >= 0xF0) return nearLimitExtent(byte - 0xF0);
  return static_cast<mwSize>(byte % 7);
}

}  // namespace kelofuzz

#endif
