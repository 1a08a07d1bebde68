// Deliverable kelo_ne: the gateway bound to the "ne" row.
#include "gateway/gateway.h"
#include "kernels/comparison.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Ne, kelo::NeKernel>(nlhs, plhs, nrhs, prhs);
}
