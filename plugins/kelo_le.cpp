// Deliverable kelo_le: the gateway bound to the "le" row.
#include "gateway/gateway.h"
#include "kernels/comparison.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Le, kelo::LeKernel>(nlhs, plhs, nrhs, prhs);
}
