// Deliverable kelo_plus: the gateway bound to the "plus" row.
#include "gateway/gateway.h"
#include "kernels/sum_difference.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Plus, kelo::PlusKernel>(nlhs, plhs, nrhs, prhs);
}
