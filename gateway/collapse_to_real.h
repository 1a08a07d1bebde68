// Gateway: hands back a real array when no imaginary part is left.
#ifndef KELO_COLLAPSE_TO_REAL_H
#define KELO_COLLAPSE_TO_REAL_H

#include "boundary/host_boundary.h"

namespace kelo {

// If every value of imagStart[0 .. elementCount) equals 0.0 (either sign;
// NaN does not), replaces the complex array in *slot by a real array of
// the given shape holding a copy of the real plane, and destroys it.
void collapseToReal(const double* realStart, const double* imagStart,
                    mwSize dimCount, const mwSize* dims, mwSize elementCount,
                    mxArray** slot);

}  // namespace kelo

#endif
