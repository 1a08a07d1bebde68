// Deliverable kelo_gt: the gateway bound to the "gt" row.
#include "gateway/gateway.h"
#include "kernels/comparison.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Gt, kelo::GtKernel>(nlhs, plhs, nrhs, prhs);
}
