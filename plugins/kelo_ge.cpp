// Deliverable kelo_ge: the gateway bound to the "ge" row.
#include "gateway/gateway.h"
#include "kernels/comparison.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Ge, kelo::GeKernel>(nlhs, plhs, nrhs, prhs);
}
