// Deliverable kelo_lt: the gateway bound to the "lt" row.
#include "gateway/gateway.h"
#include "kernels/comparison.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Lt, kelo::LtKernel>(nlhs, plhs, nrhs, prhs);
}
