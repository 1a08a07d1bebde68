// Fuzzing: a naive reference of singleton expansion, written from the rule
// itself, against which the plan, the walk and the gateway are checked.
#ifndef KELO_REFERENCE_SHAPE_H
#define KELO_REFERENCE_SHAPE_H

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/checked_arithmetic.h"
#include "mex.h"

namespace kelofuzz {

using Dims = std::vector<mwSize>;

enum class ShapeOutcome { Fits, Incompatible, TooManyElements };

struct ReferenceShape {
  ShapeOutcome outcome;
  Dims extentC;           // max(dimCount) entries; complete unless Incompatible
  uint64_t elementCount;  // meaningful when outcome is Fits
};

// An operand's extent along d, 1 beyond its own dimensions.
inline uint64_t paddedExtent(const Dims& dims, size_t d) {
  return d < dims.size() ? static_cast<uint64_t>(dims[d]) : 1;
}

// Per dimension: equal extents, or one of them 1 (which stretches). The
// first dimension that breaks the rule decides; a count beyond the host
// type only matters for shapes that are compatible and not empty.
inline ReferenceShape referenceShape(const Dims& dimsA, const Dims& dimsB) {
  const size_t dimCount = dimsA.size() > dimsB.size() ? dimsA.size() : dimsB.size();
  ReferenceShape shape{ShapeOutcome::Fits, Dims(dimCount, 0), 0};
  uint64_t count = 1;
  bool beyondLimit = false;
  bool empty = false;
  for (size_t d = 0; d < dimCount; ++d) {
    const uint64_t a = paddedExtent(dimsA, d);
    const uint64_t b = paddedExtent(dimsB, d);
    if (a != b && a != 1 && b != 1) {
      shape.outcome = ShapeOutcome::Incompatible;
      return shape;
    }
    const uint64_t c = a == 1 ? b : a;
    shape.extentC[d] = static_cast<mwSize>(c);
    empty = empty || c == 0;
    if (multiplyOverflows(count, c, &count) ||
        count > static_cast<uint64_t>(std::numeric_limits<mwSize>::max())) {
      beyondLimit = true;
      count = 1;  // only the verdict matters from here on
    }
  }
  if (empty) {
    shape.elementCount = 0;
  } else if (beyondLimit) {
    shape.outcome = ShapeOutcome::TooManyElements;
  } else {
    shape.elementCount = count;
  }
  return shape;
}

// Where C's element number k (storage order) reads an operand: its index
// along each dimension, held at 0 where the operand's extent is 1, folded
// with the operand's own column-major layout. Division and remainder on
// purpose: nothing here shares the walk's stepping.
inline uint64_t operandOffset(const Dims& extentC, const Dims& dims,
                              uint64_t k) {
  uint64_t offset = 0;
  uint64_t stride = 1;
  for (size_t d = 0; d < extentC.size(); ++d) {
    const uint64_t c = static_cast<uint64_t>(extentC[d]);
    const uint64_t index = k % c;
    k /= c;
    const uint64_t extent = paddedExtent(dims, d);
    if (extent != 1) offset += index * stride;
    stride *= extent;
  }
  return offset;
}

// Product of the extents, saturated at the largest 64-bit value.
inline uint64_t elementCountOf(const Dims& dims) {
  uint64_t count = 1;
  for (mwSize extent : dims) {
    if (extent == 0) return 0;
    count = saturatingProduct(count, static_cast<uint64_t>(extent));
  }
  return count;
}

inline std::string describeDims(const Dims& dims) {
  std::string text;
  for (size_t d = 0; d < dims.size(); ++d) {
    if (d > 0) text += "x";
    text += std::to_string(static_cast<uint64_t>(dims[d]));
  }
  return text;
}

}  // namespace kelofuzz

#endif
