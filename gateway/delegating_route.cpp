// Gateway: the delegating route: pass-through, or expansion by copy and
// one call of the host's own function on the equal-shaped pair.
#include "gateway/delegating_route.h"

#include <cstdint>

#include "engine/copy_walk.h"
#include "engine/expansion_plan.h"
#include "gateway/route.h"

namespace kelo {
namespace {

// Full arrays of these classes are plain planes that the copy can move;
// every other class (cells, structs, handles, objects) stays with the host.
bool isPlainClass(mxClassID classId) {
  switch (classId) {
    case mxDOUBLE_CLASS: case mxSINGLE_CLASS:
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS:
    case mxUINT16_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS:
    case mxINT64_CLASS: case mxUINT64_CLASS:
    case mxLOGICAL_CLASS: case mxCHAR_CLASS:
      return true;
    default:
      return false;
  }
}

bool isExpandable(const mxArray* operand) {
  return isPlainClass(mxGetClassID(operand)) && !mxIsSparse(operand);
}

// builtin(name, inputs...) with its answers stored straight into answers.
// A failure status without an error raised becomes an error, never an
// empty answer. When the host raises, it unwinds past the frees here and
// reclaims the name and the list itself, as it does for every temporary
// of a call that fails.
void callHostFunction(const char* name, int outputCount, mxArray* answers[],
                      int inputCount, const mxArray* const inputs[]) {
  mxArray* nameArray = mxCreateString(name);
  // The host's interface takes non-const handles; the inputs are only read.
  auto** arguments = static_cast<mxArray**>(
      mxMalloc(sizeof(mxArray*) * (static_cast<size_t>(inputCount) + 1)));
  arguments[0] = nameArray;
  for (int i = 0; i < inputCount; ++i)
    arguments[i + 1] = const_cast<mxArray*>(inputs[i]);
  for (int i = 0; i < outputCount; ++i) answers[i] = nullptr;
  const int status =
      mexCallMATLAB(outputCount, answers, inputCount + 1, arguments, "builtin");
  mxFree(arguments);
  mxDestroyArray(nameArray);
  bool delivered = status == 0;
  for (int i = 0; i < outputCount; ++i) delivered = delivered && answers[i] != nullptr;
  if (delivered) return;
  // A host that answers without filling every output asked for (Octave
  // leaves the slots its function does not give empty) gets the message of
  // a host that checks; no answer at all is an error of its own.
  const char* message = status == 0 && answers[0] != nullptr
                            ? "Too many output arguments."
                            : "The host's built-in function returned no answer.";
  for (int i = 0; i < outputCount; ++i) {
    if (answers[i] != nullptr) mxDestroyArray(answers[i]);
    answers[i] = nullptr;
  }
  mexErrMsgTxt(message);
}

void passThrough(const char* name, int nlhs, mxArray* plhs[], int nrhs,
                 const mxArray* prhs[]) {
  callHostFunction(name, nlhs > 1 ? nlhs : 1, plhs, nrhs, prhs);
}

// One plane by its element size: a copy moves bits, whatever they mean.
void copyPlane(ExpansionPlan& plan, const CopySource& source,
               size_t elementSize, const void* from, void* to) {
  switch (elementSize) {
    case 1:
      copyExpanded(plan, source, static_cast<const uint8_t*>(from),
                   static_cast<uint8_t*>(to));
      return;
    case 2:
      copyExpanded(plan, source, static_cast<const uint16_t*>(from),
                   static_cast<uint16_t*>(to));
      return;
    case 4:
      copyExpanded(plan, source, static_cast<const uint32_t*>(from),
                   static_cast<uint32_t*>(to));
      return;
    default:  // 8: double, int64, uint64
      copyExpanded(plan, source, static_cast<const uint64_t*>(from),
                   static_cast<uint64_t*>(to));
      return;
  }
}

// An array of C's shape with the operand's class and complexity.
mxArray* createInResultShape(const ExpansionPlan& plan, mxClassID classId,
                             bool complex) {
  if (classId == mxLOGICAL_CLASS)
    return mxCreateLogicalArray(plan.dimCount, plan.extentC);
  if (classId == mxCHAR_CLASS)
    return mxCreateCharArray(plan.dimCount, plan.extentC);
  return mxCreateNumericArray(plan.dimCount, plan.extentC, classId,
                              complex ? mxCOMPLEX : mxREAL);
}

// The operand written out in C's shape, real plane then imaginary plane.
mxArray* expandedCopy(ExpansionPlan& plan, const CopySource& source,
                      const mxArray* operand) {
  const bool complex = mxIsComplex(operand);
  mxArray* copy = createInResultShape(plan, mxGetClassID(operand), complex);
  const size_t elementSize = mxGetElementSize(operand);
  copyPlane(plan, source, elementSize, mxGetData(operand), mxGetData(copy));
  if (complex)
    copyPlane(plan, source, elementSize, mxGetImagData(operand),
              mxGetImagData(copy));
  return copy;
}

}  // namespace

void runDelegatingGateway(const char* functionName, int nlhs, mxArray* plhs[],
                          int nrhs, const mxArray* prhs[]) {
  if (nrhs != 2 || nlhs > 1 || !isExpandable(prhs[0]) ||
      !isExpandable(prhs[1])) {
    passThrough(functionName, nlhs, plhs, nrhs, prhs);
    return;
  }
  const mxArray* const A = prhs[0];
  const mxArray* const B = prhs[1];
  const mwSize dimCountA = mxGetNumberOfDimensions(A);
  const mwSize dimCountB = mxGetNumberOfDimensions(B);
  const mwSize* const dimsA = mxGetDimensions(A);
  const mwSize* const dimsB = mxGetDimensions(B);
  if (!needsExpansion(dimCountA, dimsA, dimCountB, dimsB)) {
    passThrough(functionName, nlhs, plhs, nrhs, prhs);
    return;
  }

  ExpansionPlan plan = buildExpansionPlan(dimCountA, dimsA, dimCountB, dimsB);
  const CopySource sourceA = copySourceA(plan);
  const CopySource sourceB = copySourceB(plan);
  mxArray* const copyA =
      hasResultShape(plan, sourceA) ? nullptr : expandedCopy(plan, sourceA, A);
  mxArray* const copyB =
      hasResultShape(plan, sourceB) ? nullptr : expandedCopy(plan, sourceB, B);
  const mxArray* const operands[2] = {copyA != nullptr ? copyA : A,
                                      copyB != nullptr ? copyB : B};
  mxArray* answer[1];
  callHostFunction(functionName, 1, answer, 2, operands);
  if (copyA != nullptr) mxDestroyArray(copyA);
  if (copyB != nullptr) mxDestroyArray(copyB);
  plhs[0] = answer[0];
}

}  // namespace kelo
