// Benchmarks: the host floor, a MEX file that does only what any plug-in
// must: create C of the expanded shape and write every element once.
// host_floor(A, B) gives a double C, complex when A or B is; host_floor(A,
// B, 1) a logical C. host_floor(A, B, logical, 1), the read floor, also
// reads every element of A and B once first, as any plug-in that computes
// C from them must. Builds against the stand-in host and against Octave.
#include <algorithm>
#include <cstring>

#include <mex.h>

namespace {

constexpr int kMaxDims = 32;

// Every bit of every element of X's planes, or'd together: a read of each
// element that the compiler cannot drop or cut short.
unsigned long long readEveryElement(const mxArray* X) {
  unsigned long long bits = 0;
  const size_t count = mxGetNumberOfElements(X);
  const double* planes[] = {mxGetPr(X), mxIsComplex(X) ? mxGetPi(X) : nullptr};
  for (const double* plane : planes) {
    if (plane == nullptr) continue;
    for (size_t k = 0; k < count; ++k) {
      unsigned long long u;
      std::memcpy(&u, plane + k, sizeof u);
      bits |= u;
    }
  }
  return bits;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs,
                            const mxArray* prhs[]) {
  if (nrhs < 2) mexErrMsgTxt("host_floor(A, B [, logical [, read]])");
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
  const bool read = nrhs > 3 && *mxGetPr(prhs[3]) != 0.0;
  // The value written depends on what was read, so the read stays.
  const bool anyBits = !read || (readEveryElement(A) | readEveryElement(B)) != 0;
  if (logical) {
    mxArray* C = mxCreateLogicalArray(dimCount, dimsC);
    plhs[0] = C;
    std::memset(mxGetLogicals(C), anyBits ? 1 : 0, count);
    return;
  }
  const bool complex = mxIsComplex(A) || mxIsComplex(B);
  mxArray* C = mxCreateNumericArray(dimCount, dimsC, mxDOUBLE_CLASS,
                                    complex ? mxCOMPLEX : mxREAL);
  plhs[0] = C;
  const double value = anyBits ? 1.0 : 0.0;
  std::fill(mxGetPr(C), mxGetPr(C) + count, value);
  if (complex) std::fill(mxGetPi(C), mxGetPi(C) + count, value);
}
