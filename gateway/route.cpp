// Gateway: the route test and the fallback route.
#include "gateway/route.h"

namespace kelo {
namespace {

bool isScalarShape(mwSize dimCount, const mwSize* dims) {
  return dimCount == 2 && dims[0] == 1 && dims[1] == 1;
}

}  // namespace

bool sameDims(mwSize n, const mwSize* dimsA, const mwSize* dimsB) {
  for (mwSize d = 0; d < n; ++d)
    if (dimsA[d] != dimsB[d]) return false;
  return true;
}

bool needsExpansion(mwSize dimCountA, const mwSize* dimsA, mwSize dimCountB,
                    const mwSize* dimsB) {
  return !isScalarShape(dimCountA, dimsA) && !isScalarShape(dimCountB, dimsB) &&
         !(dimCountA == dimCountB && sameDims(dimCountA, dimsA, dimsB));
}

bool compatibleShapes(mwSize dimCountA, const mwSize* dimsA, mwSize dimCountB,
                      const mwSize* dimsB) {
  const mwSize dimCount = dimCountA > dimCountB ? dimCountA : dimCountB;
  for (mwSize d = 0; d < dimCount; ++d) {
    const mwSize a = d < dimCountA ? dimsA[d] : 1;
    const mwSize b = d < dimCountB ? dimsB[d] : 1;
    if (a != b && a != 1 && b != 1) return false;
  }
  return true;
}

bool readableAsFullDoubles(const mxArray* A, const mxArray* B) {
  return mxGetClassID(A) == mxDOUBLE_CLASS && !mxIsSparse(A) && !mxIsSparse(B);
}

void callBuiltin(const char* operatorName, mxArray* plhs[], const mxArray* A,
                 const mxArray* B) {
  mxArray* name = mxCreateString(operatorName);
  // The host's interface takes non-const handles; the operands are only read.
  mxArray* arguments[3] = {name, const_cast<mxArray*>(A),
                           const_cast<mxArray*>(B)};
  mxArray* answer[1] = {nullptr};
  const int status = mexCallMATLAB(1, answer, 3, arguments, "builtin");
  mxDestroyArray(name);
  if (status != 0 || answer[0] == nullptr) {
    mxDestroyArray(answer[0]);
    mexErrMsgTxt("The host's built-in operator returned no answer.");
  }
  plhs[0] = answer[0];
}

}  // namespace kelo
