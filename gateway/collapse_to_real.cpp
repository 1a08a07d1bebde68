// Gateway: the closing step of two complex operands of an arithmetic
// operator. Order matters: create, copy, destroy, then rewrite the slot.
#include "gateway/collapse_to_real.h"

#include <cstring>

namespace kelo {

void collapseToReal(const double* realStart, const double* imagStart,
                    mwSize dimCount, const mwSize* dims, mwSize elementCount,
                    mxArray** slot) {
  for (mwSize i = 0; i < elementCount; ++i)
    if (!(imagStart[i] == 0.0)) return;  // IEEE equality: -0 counts, NaN not
  mxArray* real = mxCreateNumericArray(dimCount, dims, mxDOUBLE_CLASS, mxREAL);
  double* copy = mxGetPr(real);
  if (elementCount > 0)  // an empty plane may have no address at all
    std::memcpy(copy, realStart,
                sizeof(double) * static_cast<size_t>(elementCount));
  mxDestroyArray(*slot);
  *slot = real;
}

}  // namespace kelo
