// Deliverable kelo_ldivide: the gateway bound to the "ldivide" row.
#include "gateway/gateway.h"
#include "kernels/quotient.h"

extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs,
                                        const mxArray* prhs[]) {
  kelo::runGateway<kelo::OperatorId::Ldivide, kelo::LdivideKernel>(nlhs, plhs, nrhs, prhs);
}
