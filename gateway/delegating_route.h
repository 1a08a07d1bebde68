// Gateway: the delegating route, for functions whose arithmetic belongs to
// the host. kelo only expands; the host's own function gives the answer.
#ifndef KELO_DELEGATING_ROUTE_H
#define KELO_DELEGATING_ROUTE_H

#include "boundary/host_boundary.h"

namespace kelo {

// The entry routine of every delegating deliverable, bound to the name of
// the host's function ("power", "max", ..., or one of the eleven operators
// for the overloads of other classes).
//
// Two full operands of a plain class (double, single, the integer classes,
// logical, char; real or complex), at most one output, shapes that need
// expansion: each operand not already of C's shape is copied out in C's
// shape and storage order (its own class and complexity; in Octave, where
// that pays, by the host's built-in subsref instead), the host's
// builtin(name, A2, B2) answers, the copies are destroyed and the answer
// is handed back unchanged. Incompatible shapes: "Array dimensions are not
// appropriate.", before anything is created.
//
// Every other call goes to builtin(name, inputs...) unchanged, with all
// inputs and the requested number of outputs (one when none is requested,
// for ans); the host's answers or its error stand.
void runDelegatingGateway(const char* functionName, int nlhs, mxArray* plhs[],
                          int nrhs, const mxArray* prhs[]);

}  // namespace kelo

#endif
