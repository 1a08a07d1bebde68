// Benchmarks: the host floor, a MEX file that does only what any plug-in
// must: create C of the expanded shape and write every element once.
// host_floor(A, B) gives a double C, complex when A or B is; host_floor(A,
// B, 1) a logical C. Builds against the stand-in host and against Octave.
#include <algorithm>
#include <cstring>

#include <mex.h>

namespace {

constexpr int kMaxDims = 32;

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs,
                            const mxArray* prhs[]) {
  if (nrhs < 2) mexErrMsgTxt("host_floor(A, B [, logical])");
  const mxArray* A = prhs[0];
  const mxArray* B = prhs[1];
  const mwSize countA = mxGetNumberOfDimensions(A);
  const mwSize countB = mxGetNumberOfDimensions(B);
  const mwSize* dimsA = mxGetDimensions(A);
  const mwSize* dimsB = mxGetDimensions(B);
  const mwSize dimCount = std::min<mwSize>(std::max(countA, countB), kMaxDims);
  mwSize dimsC[kMaxDims];
  size_t count = 1;
  for (mwSize d = 0; d < dimCount; ++d) {
    const mwSize a = d < countA ? dimsA[d] : 1;
    const mwSize b = d < countB ? dimsB[d] : 1;
    dimsC[d] = a == 1 ? b : a;
    count *= static_cast<size_t>(dimsC[d]);
  }
  const bool logical = nrhs > 2 && *mxGetPr(prhs[2]) != 0.0;
  if (logical) {
    mxArray* C = mxCreateLogicalArray(dimCount, dimsC);
    plhs[0] = C;
    std::memset(mxGetLogicals(C), 1, count);
    return;
  }
  const bool complex = mxIsComplex(A) || mxIsComplex(B);
  mxArray* C = mxCreateNumericArray(dimCount, dimsC, mxDOUBLE_CLASS,
                                    complex ? mxCOMPLEX : mxREAL);
  plhs[0] = C;
  std::fill(mxGetPr(C), mxGetPr(C) + count, 1.0);
  if (complex) std::fill(mxGetPi(C), mxGetPi(C) + count, 1.0);
}
