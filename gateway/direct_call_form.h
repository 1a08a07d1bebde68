// Gateway: the call form the direct routes (and, or, xor; max, min) take
// for their own, asked the same way by both: two full real operands, at
// most one output, compatible shapes that need expansion. Every other
// call stays on the delegating route, untouched.
#ifndef KELO_DIRECT_CALL_FORM_H
#define KELO_DIRECT_CALL_FORM_H

#include "boundary/host_boundary.h"
#include "gateway/route.h"

namespace kelo {

// Two inputs, at most one output, neither operand sparse nor complex.
// Nothing here reads a dimension: Octave leaks the dimensions of a
// complex input read before its planes (see delegating_route.cpp), so
// the complexity is asked first.
inline bool twoFullRealOperands(int nlhs, int nrhs, const mxArray* prhs[]) {
  if (nrhs != 2 || nlhs > 1) return false;
  for (int i = 0; i < 2; ++i)
    if (mxIsSparse(prhs[i]) || mxIsComplex(prhs[i])) return false;
  return true;
}

// The operands' dimensions as the host reports them.
struct OperandShapes {
  mwSize dimCountA;
  const mwSize* dimsA;
  mwSize dimCountB;
  const mwSize* dimsB;
};

// True with the shapes where they fit (the plan's own test, so that a
// pair that does not fit keeps the delegating route's error) and need
// expansion (the host's function serves the rest). Ask it after
// twoFullRealOperands.
inline bool expandingShapes(const mxArray* A, const mxArray* B, OperandShapes* shapes) {
  shapes->dimCountA = mxGetNumberOfDimensions(A);
  shapes->dimCountB = mxGetNumberOfDimensions(B);
  shapes->dimsA = mxGetDimensions(A);
  shapes->dimsB = mxGetDimensions(B);
  return needsExpansion(shapes->dimCountA, shapes->dimsA, shapes->dimCountB,
                        shapes->dimsB) &&
         compatibleShapes(shapes->dimCountA, shapes->dimsA, shapes->dimCountB,
                          shapes->dimsB);
}

}  // namespace kelo

#endif
