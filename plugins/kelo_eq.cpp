// Deliverable kelo_eq: the gateway bound to the "eq" row.
#include "gateway/gateway.h"
#include "kernels/comparison.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Eq, kelo::EqKernel>(nlhs, plhs, nrhs, prhs);
}
