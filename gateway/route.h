// Gateway: the route test and the fallback to the host's own operator.
#ifndef KELO_ROUTE_H
#define KELO_ROUTE_H

#include "boundary/host_boundary.h"

namespace kelo {

// True when the first n extents agree pairwise (n = 0 gives true).
bool sameDims(mwSize n, const mwSize* dimsA, const mwSize* dimsB);

// False for a 1-by-1 operand and for identical shapes: the host's operator
// serves those. Differing dimension counts always need expansion.
bool needsExpansion(mwSize dimCountA, const mwSize* dimsA, mwSize dimCountB,
                    const mwSize* dimsB);

// True when each pair of extents, the shorter list padded with 1s, is
// equal or holds a 1: the plan's own test. The direct routes ask it first,
// so that a pair that does not fit keeps the delegating route's error.
bool compatibleShapes(mwSize dimCountA, const mwSize* dimsA, mwSize dimCountB,
                      const mwSize* dimsB);

// The expansion route reads both operands as full double planes; anything
// else (another class of A, a sparse operand) must stay with the host.
bool readableAsFullDoubles(const mxArray* A, const mxArray* B);

// Hands the call to mexCallMATLAB("builtin", operatorName, A, B) and stores
// its answer in plhs[0]. A failure status without an error raised becomes
// an error, never an empty answer.
void callBuiltin(const char* operatorName, mxArray* plhs[], const mxArray* A,
                 const mxArray* B);

}  // namespace kelo

#endif
