// Expansion engine: the plan that reconciles the shapes of A and B.
// Built once per call; the walk reads it and does no index arithmetic.
#ifndef KELO_EXPANSION_PLAN_H
#define KELO_EXPANSION_PLAN_H

#include "boundary/host_boundary.h"

namespace kelo {

// Nine tables of dimCount entries, dimension 0 first, all in the host's
// dimension type. Strides and rewinds count elements, not bytes.
struct ExpansionPlan {
  mwSize dimCount;
  mwSize elementCount;
  mwSize* lastA;    // A's padded extent - 1: non-zero where A moves
  mwSize* lastB;
  mwSize* extentC;  // C's dimension vector
  mwSize* lastC;    // counter value at which the dimension wraps
  mwSize* strideA;  // elements between neighbours along d in A
  mwSize* strideB;
  mwSize* counter;  // the walk's odometer, 0 between walks
  mwSize* rewindA;  // strideA * lastA: the step back when d wraps
  mwSize* rewindB;
};

// Reconciles the shapes as the host reports them. Does not return on
// incompatible shapes ("Array dimensions are not appropriate.") or on a
// result whose element count the host's type cannot hold ("Result has too
// many elements."); either way the tables are freed first, in the order
// they were obtained. On success the tables belong to the call: the host
// reclaims them when it ends.
ExpansionPlan buildExpansionPlan(mwSize dimCountA, const mwSize* dimsA,
                                 mwSize dimCountB, const mwSize* dimsB);

}  // namespace kelo

#endif
