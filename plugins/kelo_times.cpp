// Deliverable kelo_times: the gateway bound to the "times" row.
#include "gateway/gateway.h"
#include "kernels/product.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Times, kelo::TimesKernel>(nlhs, plhs, nrhs, prhs);
}
