// Gateway: the delegating route: pass-through, or expansion by copy and
// one call of the host's own function on the equal-shaped pair.
#include "gateway/delegating_route.h"

#include <cstdint>
#include <cstring>
#include <cstddef>
#include <initializer_list>

#include "engine/copy_walk.h"
#include "engine/expansion_plan.h"
#include "gateway/class_kinds.h"
#include "gateway/delegated_names.h"
#include "gateway/route.h"

namespace kelo {
namespace {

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

// An array of the given shape, class and complexity, zero filled by the
// host: logical and char have creators of their own.
mxArray* createOfClass(mwSize dimCount, const mwSize* dims, mxClassID classId,
                       bool complex) {
  if (classId == mxLOGICAL_CLASS) return mxCreateLogicalArray(dimCount, dims);
  if (classId == mxCHAR_CLASS) return mxCreateCharArray(dimCount, dims);
  return mxCreateNumericArray(dimCount, dims, classId, complex ? mxCOMPLEX : mxREAL);
}

// An array of C's shape with the operand's class and complexity.
mxArray* createInResultShape(const ExpansionPlan& plan, mxClassID classId,
                             bool complex) {
  return createOfClass(plan.dimCount, plan.extentC, classId, complex);
}

// The same array with its planes left unfilled: the copy writes every
// element, so the host's zero fill would be wasted work on the largest
// arrays of the call. In Octave numeric classes come from the host's
// uninitialised creation: Octave hands an array it created itself to its
// function without copying the planes of a floating-point one, where
// planes that a plug-in set would be copied. MATLAB has that creation only
// from R2015a, and a MEX file that imports a name its host lacks does not
// load at all, so the MATLAB build, and every other class, creates the
// array empty, gives it planes from the allocator and then its shape (both
// hosts copy those at the hand-over). An empty C, or one whose planes
// would not fit in size_t, is created by the host, which raises its own
// error for the latter.
#if defined(HAVE_OCTAVE)
constexpr bool kHostCreatesUninitialisedArrays = true;
#else
constexpr bool kHostCreatesUninitialisedArrays = false;
#endif

mxArray* createUnfilled(const ExpansionPlan& plan, mxClassID classId,
                        bool complex, size_t elementSize) {
  const size_t count = static_cast<size_t>(plan.elementCount);
  if (count == 0 || count > SIZE_MAX / elementSize)
    return createInResultShape(plan, classId, complex);
  const bool numeric = classId != mxLOGICAL_CLASS && classId != mxCHAR_CLASS;
  if (kHostCreatesUninitialisedArrays && numeric)
    return mxCreateUninitNumericArray(plan.dimCount, plan.extentC, classId,
                                      complex ? mxCOMPLEX : mxREAL);
  // Both blocks before the empty array gives up its own planes: where an
  // allocation fails the call ends there, and the array the host reclaims
  // must not hold a plane already freed.
  void* const real = mxMalloc(count * elementSize);
  void* const imag = complex ? mxMalloc(count * elementSize) : nullptr;
  const mwSize emptyShape[2] = {0, 0};
  mxArray* copy = createOfClass(2, emptyShape, classId, complex);
  // Setting a plane frees nothing: the empty array's own go first.
  mxFree(mxGetData(copy));
  mxSetData(copy, real);
  if (complex) {
    mxFree(mxGetImagData(copy));
    mxSetImagData(copy, imag);
  }
  // Octave takes the block given to mxSetDimensions off the call's list,
  // as if the array kept it, and then keeps a copy of its own: the plan's
  // table would never be reclaimed. It gets a block of its own to drop.
  const size_t dimBytes = sizeof(mwSize) * static_cast<size_t>(plan.dimCount);
  auto* const shape = static_cast<mwSize*>(mxMalloc(dimBytes));
  std::memcpy(shape, plan.extentC, dimBytes);
  mxSetDimensions(copy, shape, plan.dimCount);
  mxFree(shape);
  return copy;
}

// Octave drops, and so leaks, the dimension vector it made for a complex
// input when a plane of that input is fetched after its dimensions (8
// bytes per dimension and call). Fetching the planes first is sound only
// for an operand that will be copied: a fetched plane turns Octave's input
// into a copy of separate planes, and an input handed over as it is would
// reach the host's function as that copy, narrowed to real where its
// imaginary parts are all zero. So a complex operand has its planes
// fetched first where the counts alone show that it will be copied (the
// counts, the class and the complexity cost the host no such vector); a
// complex operand whose dimensions had to come first is read, in Octave,
// through the host's real and imag of it, never through its own planes.
#if defined(HAVE_OCTAVE)
constexpr bool kHostLeaksLateComplexPlanes = true;
#else
constexpr bool kHostLeaksLateComplexPlanes = false;
#endif

struct PlanesFirst {
  bool a;
  bool b;
};

PlanesFirst fetchPlanesOfCertainCopies(const mxArray* A, const mxArray* B) {
  const size_t countA = mxGetNumberOfElements(A);
  const size_t countB = mxGetNumberOfElements(B);
  if (countA <= 1 || countB <= 1) return {false, false};
  // Equal counts in differing rows: two shapes, neither of them C's.
  const bool bothCopied = countA == countB && mxGetM(A) != mxGetM(B);
  PlanesFirst first{(countA < countB || bothCopied) && mxIsComplex(A),
                    (countB < countA || bothCopied) && mxIsComplex(B)};
  for (const mxArray* operand : {first.a ? A : nullptr, first.b ? B : nullptr}) {
    if (operand == nullptr) continue;
    mxGetData(operand);
    mxGetImagData(operand);
  }
  return first;
}

// The operand written out in C's shape, real plane then imaginary plane.
mxArray* expandedCopy(ExpansionPlan& plan, const CopySource& source,
                      const mxArray* operand, bool planesFetchedFirst) {
  const bool complex = mxIsComplex(operand);
  const size_t elementSize = mxGetElementSize(operand);
  mxArray* copy = createUnfilled(plan, mxGetClassID(operand), complex, elementSize);
  if (complex && kHostLeaksLateComplexPlanes && !planesFetchedFirst) {
    mxArray* parts[2];
    callHostFunction("real", 1, &parts[0], 1, &operand);
    callHostFunction("imag", 1, &parts[1], 1, &operand);
    copyPlane(plan, source, elementSize, mxGetData(parts[0]), mxGetData(copy));
    copyPlane(plan, source, elementSize, mxGetData(parts[1]), mxGetImagData(copy));
    mxDestroyArray(parts[0]);
    mxDestroyArray(parts[1]);
    return copy;
  }
  copyPlane(plan, source, elementSize, mxGetData(operand), mxGetData(copy));
  if (complex)
    copyPlane(plan, source, elementSize, mxGetImagData(operand),
              mxGetImagData(copy));
  return copy;
}

// In Octave an array a plug-in made reaches the host's function as a copy:
// the host creates a zero-filled array and copies the plug-in's planes into
// it, about half of an expanding call on 1000x1 with 1x1000 (the zero fill
// and the copy, beside the copy walk and the function). An array the host
// made itself is handed over as it is. So in Octave an operand repeated
// along short dimensions is expanded by the host's own indexing instead,
// builtin subsref(operand, S) with a row of ones where it repeats and ':'
// elsewhere, whose answer goes to the function without a copy. Each row of
// ones is converted in turn, and an index of ones costs the host as much
// as a copy, so an operand repeated along a long dimension (1x2 against
// 1e6x1) is still copied here; so is one whose runs are short (1x300000
// against 3x1), which the host's indexing walks a few elements at a time,
// a small C, where the call costs more than the conversion it saves, and a
// complex operand, whose planes follow the leak rule above. Other hosts
// keep the copy made here (what MATLAB does on hand-over is unmeasured).
#if defined(HAVE_OCTAVE)
// Elements of C below which the copy stays here.
constexpr mwSize kHostIndexingMinimum = 65536;
// Elements of C that the host's indexing must move per step of its loop:
// it goes once round that loop per column of a short run (3x1 with
// 1x300000 is slower through it than copied and converted).
constexpr mwSize kHostIndexingShortestRun = 64;

// The indices the host's indexing would be given for the operand: C's
// extent along every dimension that the operand repeats along.
mwSize repeatedIndexLength(const ExpansionPlan& plan, const CopySource& source) {
  mwSize length = 0;
  for (mwSize d = 0; d < plan.dimCount; ++d)
    if (source.last[d] != plan.lastC[d]) length += plan.extentC[d];
  return length;
}

// What the host's indexing moves in one step: the block of the leading
// dimensions taken whole, or, where the operand repeats along the first
// of them, that dimension's row of ones.
mwSize hostIndexingRun(const ExpansionPlan& plan, const CopySource& source) {
  mwSize run = 1;
  for (mwSize d = 0; d < plan.dimCount; ++d) {
    if (source.last[d] != plan.lastC[d]) return run > 1 ? run : plan.extentC[d];
    run *= plan.extentC[d];
  }
  return run;
}

bool expandsInHost(const ExpansionPlan& plan, const CopySource& source,
                   const mxArray* operand) {
  if (mxIsComplex(operand)) return false;
  if (plan.elementCount < kHostIndexingMinimum) return false;
  return repeatedIndexLength(plan, source) <= plan.elementCount / 8 &&
         hostIndexingRun(plan, source) >= kHostIndexingShortestRun;
}

// The operand expanded to C's shape by the host's built-in indexing: its
// class, its bits and C's dimension vector. The index structure is the
// call's; destroying it destroys its fields and cells.
mxArray* hostIndexedCopy(const ExpansionPlan& plan, const CopySource& source,
                         const mxArray* operand) {
  const char* fields[2] = {"type", "subs"};
  mxArray* const indexing = mxCreateStructMatrix(1, 1, 2, fields);
  mxSetFieldByNumber(indexing, 0, 0, mxCreateString("()"));
  mxArray* const subscripts = mxCreateCellMatrix(1, plan.dimCount);
  for (mwSize d = 0; d < plan.dimCount; ++d) {
    mxArray* subscript = nullptr;
    if (source.last[d] == plan.lastC[d]) {
      subscript = mxCreateString(":");
    } else {
      const mwSize shape[2] = {1, plan.extentC[d]};
      subscript = mxCreateNumericArray(2, shape, mxDOUBLE_CLASS, mxREAL);
      double* const ones = mxGetPr(subscript);
      for (mwSize i = 0; i < plan.extentC[d]; ++i) ones[i] = 1.0;
    }
    mxSetCell(subscripts, d, subscript);
  }
  mxSetFieldByNumber(indexing, 0, 1, subscripts);
  const mxArray* const arguments[2] = {operand, indexing};
  mxArray* copy[1];
  callHostFunction("subsref", 1, copy, 2, arguments);
  mxDestroyArray(indexing);
  return copy[0];
}
#endif

// The operand in C's shape: by the host's indexing where that spares the
// host a copy, else copied out here.
mxArray* copyInResultShape(ExpansionPlan& plan, const CopySource& source,
                           const mxArray* operand, bool planesFetchedFirst) {
#if defined(HAVE_OCTAVE)
  if (expandsInHost(plan, source, operand))
    return hostIndexedCopy(plan, source, operand);
#endif
  return expandedCopy(plan, source, operand, planesFetchedFirst);
}

// The host's logical conversion of one operand, or null when the operand
// is logical already. The plain classes (sparse ones too) take the built-in
// conversion; any other class takes the conversion by name, as the host's
// xor file calls it, so that a class's own logical method stands.
mxArray* logicalOrNull(const mxArray* operand) {
  const mxClassID classId = mxGetClassID(operand);
  if (classId == mxLOGICAL_CLASS) return nullptr;
  mxArray* answer[1];
  if (isPlainClass(classId)) {
    callHostFunction("logical", 1, answer, 1, &operand);
    return answer[0];
  }
  mxArray* argument = const_cast<mxArray*>(operand);
  answer[0] = nullptr;
  if (mexCallMATLAB(1, answer, 1, &argument, "logical") != 0 || answer[0] == nullptr)
    mexErrMsgTxt("The host's built-in function returned no answer.");
  return answer[0];
}

// A sparse operand in a pair of two shapes that are not 1-by-1.
bool needsSparseBroadcast(const mxArray* x, const mxArray* y) {
  if (!mxIsSparse(x) && !mxIsSparse(y)) return false;
  return needsExpansion(mxGetNumberOfDimensions(x), mxGetDimensions(x),
                        mxGetNumberOfDimensions(y), mxGetDimensions(y));
}

// xor of two operands as Octave's xor file computes it: logical(x) !=
// logical(y), on the pair expanded by the delegating route of ne. The
// conversions come first, in the file's order, so a NaN draws the host's
// own error, and the copies are of one-byte logicals.
mxArray* xorOfPair(const mxArray* x, const mxArray* y) {
  // An empty C: the file converts the expanded operands, which hold no
  // element, so no value of the inputs may raise; they are expanded first.
  mxArray* emptyX = nullptr;
  mxArray* emptyY = nullptr;
  const size_t countX = mxGetNumberOfElements(x);
  const size_t countY = mxGetNumberOfElements(y);
  if ((countX == 0 || countY == 0) && countX != 1 && countY != 1 &&
      isExpandable(x) && isExpandable(y)) {
    const mwSize dimCountX = mxGetNumberOfDimensions(x);
    const mwSize dimCountY = mxGetNumberOfDimensions(y);
    const mwSize* const dimsX = mxGetDimensions(x);
    const mwSize* const dimsY = mxGetDimensions(y);
    if (needsExpansion(dimCountX, dimsX, dimCountY, dimsY)) {
      const ExpansionPlan plan = buildExpansionPlan(dimCountX, dimsX, dimCountY, dimsY);
      emptyX = createInResultShape(plan, mxGetClassID(x), mxIsComplex(x));
      emptyY = createInResultShape(plan, mxGetClassID(y), mxIsComplex(y));
      x = emptyX;
      y = emptyY;
    }
  }
  mxArray* const logicalX = logicalOrNull(x);
  mxArray* const logicalY = logicalOrNull(y);
  const mxArray* pair[2] = {logicalX != nullptr ? logicalX : x,
                            logicalY != nullptr ? logicalY : y};
  mxArray* answer[1];
  if (needsSparseBroadcast(pair[0], pair[1])) {
    // No copy of a sparse array: the host's bsxfun, as the file has it.
    mxArray* neName = mxCreateString("ne");
    const mxArray* nameArgument = neName;
    mxArray* handle[1];
    callHostFunction("str2func", 1, handle, 1, &nameArgument);
    const mxArray* arguments[3] = {handle[0], pair[0], pair[1]};
    callHostFunction("bsxfun", 1, answer, 3, arguments);
    mxDestroyArray(handle[0]);
    mxDestroyArray(neName);
  } else {
    runDelegatingGateway("ne", 1, answer, 2, pair);
  }
  for (mxArray* temporary : {logicalX, logicalY, emptyX, emptyY})
    if (temporary != nullptr) mxDestroyArray(temporary);
  return answer[0];
}

// kelo_xor where the host's xor is a function file: every call form that
// file takes, none of them through a function named xor. More than two
// inputs fold from the left, as the file does.
void runXorFromBuiltinNe(int nlhs, mxArray* plhs[], int nrhs,
                         const mxArray* prhs[]) {
  if (nrhs < 2) mexErrMsgTxt("Invalid call to xor.");
  if (nlhs > 1) mexErrMsgTxt("Too many output arguments.");
  mxArray* z = xorOfPair(prhs[0], prhs[1]);
  for (int i = 2; i < nrhs; ++i) {
    mxArray* const next = xorOfPair(z, prhs[i]);
    mxDestroyArray(z);
    z = next;
  }
  plhs[0] = z;
}

}  // namespace

void runDelegatingGateway(const char* functionName, int nlhs, mxArray* plhs[],
                          int nrhs, const mxArray* prhs[]) {
  if (kXorFromBuiltinNe && sameText(functionName, "xor")) {
    runXorFromBuiltinNe(nlhs, plhs, nrhs, prhs);
    return;
  }
  if (nrhs != 2 || nlhs > 1 || !isExpandable(prhs[0]) ||
      !isExpandable(prhs[1])) {
    passThrough(functionName, nlhs, plhs, nrhs, prhs);
    return;
  }
  const mxArray* const A = prhs[0];
  const mxArray* const B = prhs[1];
  const PlanesFirst planesFirst = fetchPlanesOfCertainCopies(A, B);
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
      hasResultShape(plan, sourceA) ? nullptr
                                    : copyInResultShape(plan, sourceA, A, planesFirst.a);
  mxArray* const copyB =
      hasResultShape(plan, sourceB) ? nullptr
                                    : copyInResultShape(plan, sourceB, B, planesFirst.b);
  const mxArray* const operands[2] = {copyA != nullptr ? copyA : A,
                                      copyB != nullptr ? copyB : B};
  mxArray* answer[1];
  callHostFunction(functionName, 1, answer, 2, operands);
  if (copyA != nullptr) mxDestroyArray(copyA);
  if (copyB != nullptr) mxDestroyArray(copyB);
  plhs[0] = answer[0];
}

}  // namespace kelo
