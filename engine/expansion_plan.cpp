// Expansion engine: builds the plan from the two dimension vectors.
// Compatibility per dimension: equal extents, or one of them 1.
#include "engine/expansion_plan.h"

#include <limits>

namespace kelo {
namespace {

// x * y into *product unless it exceeds the host's dimension type. The
// first operand is a count or stride (never negative); the second an
// extent or a last index, never below -1.
// Portable on purpose: the same test on every compiler the plug-ins meet.
bool multiplyFits(mwSize x, mwSize y, mwSize* product) {
  if (x > 0 && y > std::numeric_limits<mwSize>::max() / x) return false;
  *product = x * y;
  return true;
}

mwSize paddedExtent(mwSize dimCount, const mwSize* dims, mwSize d) {
  return d < dimCount ? dims[d] : 1;
}

// Strides and rewinds of an operand with an extent of 0 can exceed the
// host's type; such an operand makes C empty, so the walk never uses them
// and 0 stands in for the product.
mwSize productOrZero(mwSize x, mwSize y) {
  mwSize product;
  return multiplyFits(x, y, &product) ? product : 0;
}

void freeTables(ExpansionPlan& plan) {
  mxFree(plan.lastA);
  mxFree(plan.lastB);
  mxFree(plan.extentC);
  mxFree(plan.lastC);
  mxFree(plan.strideA);
  mxFree(plan.strideB);
  mxFree(plan.counter);
  mxFree(plan.rewindA);
  mxFree(plan.rewindB);
}

[[noreturn]] void refuse(ExpansionPlan& plan, const char* message) {
  freeTables(plan);
  mexErrMsgTxt(message);
}

mwSize* obtainTable(mwSize dimCount) {
  return static_cast<mwSize*>(mxMalloc(sizeof(mwSize) * dimCount));
}

}  // namespace

ExpansionPlan buildExpansionPlan(mwSize dimCountA, const mwSize* dimsA,
                                 mwSize dimCountB, const mwSize* dimsB) {
  ExpansionPlan plan;
  plan.dimCount = dimCountA > dimCountB ? dimCountA : dimCountB;
  plan.elementCount = 1;
  const mwSize dimCount = plan.dimCount;

  plan.lastA = obtainTable(dimCount);
  plan.lastB = obtainTable(dimCount);
  plan.extentC = obtainTable(dimCount);
  plan.lastC = obtainTable(dimCount);
  plan.strideA = obtainTable(dimCount);
  plan.strideA[0] = 1;
  plan.strideB = obtainTable(dimCount);
  plan.strideB[0] = 1;
  plan.counter = obtainTable(dimCount);
  plan.rewindA = obtainTable(dimCount);
  plan.rewindB = obtainTable(dimCount);

  // First pass: C's extents and element count. lastA and lastB hold the
  // padded extents until the second pass.
  bool countOverflows = false;
  bool resultIsEmpty = false;
  for (mwSize d = 0; d < dimCount; ++d) {
    plan.counter[d] = 0;
    const mwSize a = paddedExtent(dimCountA, dimsA, d);
    const mwSize b = paddedExtent(dimCountB, dimsB, d);
    plan.lastA[d] = a;
    plan.lastB[d] = b;
    if (a == b) {
      plan.extentC[d] = a;
    } else if (a == 1) {
      plan.extentC[d] = b;
    } else if (b == 1) {
      plan.extentC[d] = a;
    } else {
      refuse(plan, "Array dimensions are not appropriate.");
    }
    plan.lastC[d] = plan.extentC[d] - 1;
    resultIsEmpty = resultIsEmpty || plan.extentC[d] == 0;
    countOverflows = countOverflows ||
        !multiplyFits(plan.elementCount, plan.extentC[d], &plan.elementCount);
  }
  if (resultIsEmpty) {
    plan.elementCount = 0;
  } else if (countOverflows) {
    refuse(plan, "Result has too many elements.");
  }

  // Second pass: extents become last indices; strides and rewinds follow.
  for (mwSize d = 0; d + 1 < dimCount; ++d) {
    const mwSize a = plan.lastA[d];
    plan.lastA[d] = a - 1;
    plan.strideA[d + 1] = productOrZero(plan.strideA[d], a);
    const mwSize b = plan.lastB[d];
    plan.lastB[d] = b - 1;
    plan.strideB[d + 1] = productOrZero(plan.strideB[d], b);
    plan.rewindA[d] = productOrZero(plan.strideA[d], plan.lastA[d]);
    plan.rewindB[d] = productOrZero(plan.strideB[d], plan.lastB[d]);
  }
  // The last dimension on its own, so no stride lands past the tables.
  const mwSize k = dimCount - 1;
  plan.lastA[k] = plan.lastA[k] - 1;
  plan.rewindA[k] = productOrZero(plan.strideA[k], plan.lastA[k]);
  plan.lastB[k] = plan.lastB[k] - 1;
  plan.rewindB[k] = productOrZero(plan.strideB[k], plan.lastB[k]);
  return plan;
}

}  // namespace kelo
