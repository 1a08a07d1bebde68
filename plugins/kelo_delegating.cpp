// Every delegating deliverable: the delegating route bound to the name of
// the host's function, given by the build as KELO_DELEGATED_NAME (power,
// max, ... for kelo_power, kelo_max, ...; plus, ... for the delegating
// forms of the operators, kelo_delegating_plus, ...). The names with a
// direct route of their own try it first; it leaves every call it does
// not answer to the delegating route.
#include "gateway/delegated_names.h"
#include "gateway/delegating_route.h"
#include "gateway/direct_extremum.h"
#include "gateway/direct_logical.h"

#ifndef KELO_DELEGATED_NAME
#error "build with -DKELO_DELEGATED_NAME=<name of the host's function>"
#endif
#define KELO_TEXT_OF(name) #name
#define KELO_NAME_TEXT(name) KELO_TEXT_OF(name)

static_assert(kelo::isDelegatedName(KELO_NAME_TEXT(KELO_DELEGATED_NAME)),
              "KELO_DELEGATED_NAME is no row of gateway/operators.def");

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  // and, or, xor, max and min compute what they can themselves; the rest
  // delegates.
  constexpr const char* name = KELO_NAME_TEXT(KELO_DELEGATED_NAME);
  if (kelo::answeredDirectly<kelo::logicalFunctionNamed(name)>(nlhs, plhs, nrhs, prhs))
    return;
  if (kelo::runDirectExtremum<kelo::extremumOf(name)>(nlhs, plhs, nrhs, prhs)) return;
  kelo::runDelegatingGateway(name, nlhs, plhs, nrhs, prhs);
}
