// Deliverable kelo_rdivide: the gateway bound to the "rdivide" row.
#include "gateway/gateway.h"
#include "kernels/quotient.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Rdivide, kelo::RdivideKernel>(nlhs, plhs, nrhs, prhs);
}
