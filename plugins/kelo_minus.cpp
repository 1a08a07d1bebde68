// Deliverable kelo_minus: the gateway bound to the "minus" row.
#include "gateway/gateway.h"
#include "kernels/sum_difference.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Minus, kelo::MinusKernel>(nlhs, plhs, nrhs, prhs);
}
