// Engine tests: the order every walk must follow, worked out the plain way.
// For element k of C in storage order: C's subscripts, and from them each
// operand's element index, its subscript held at 0 along every dimension
// where its extent is 1.
#ifndef KELO_TESTS_REFERENCE_ORDER_H
#define KELO_TESTS_REFERENCE_ORDER_H

#include <algorithm>
#include <cstddef>
#include <vector>

#include "support/kelo_test_support.h"

namespace kelotest {

struct ReferenceOrder {
  std::vector<size_t> indexA, indexB;
};

inline ReferenceOrder referenceOrder(const Dims& dimsA, const Dims& dimsB) {
  const size_t dimCount = std::max(dimsA.size(), dimsB.size());
  const auto padded = [](const Dims& dims, size_t d) -> size_t {
    return d < dims.size() ? static_cast<size_t>(dims[d]) : 1;
  };
  std::vector<size_t> extentC(dimCount);
  size_t count = 1;
  for (size_t d = 0; d < dimCount; ++d) {
    const size_t a = padded(dimsA, d), b = padded(dimsB, d);
    extentC[d] = a == 1 ? b : a;
    count *= extentC[d];
  }
  ReferenceOrder order;
  for (size_t k = 0; k < count; ++k) {
    size_t rest = k, indexA = 0, indexB = 0, placeA = 1, placeB = 1;
    for (size_t d = 0; d < dimCount; ++d) {
      const size_t subscript = rest % extentC[d];
      rest /= extentC[d];
      if (padded(dimsA, d) != 1) indexA += subscript * placeA;
      if (padded(dimsB, d) != 1) indexB += subscript * placeB;
      placeA *= padded(dimsA, d);
      placeB *= padded(dimsB, d);
    }
    order.indexA.push_back(indexA);
    order.indexB.push_back(indexB);
  }
  return order;
}

}  // namespace kelotest

#endif
