// Gateway: the direct route of and, or and xor, which the deliverables
// bound to those names try before the delegating route. Their answer is a
// logical of non-zero-ness alone, so the walk gives the host's answer.
#ifndef KELO_DIRECT_LOGICAL_H
#define KELO_DIRECT_LOGICAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "boundary/host_boundary.h"
#include "engine/broadcast_walk.h"
#include "engine/element_types.h"
#include "engine/expansion_plan.h"
#include "gateway/delegated_names.h"
#include "gateway/route.h"
#include "kernels/logical_functions.h"

namespace kelo {

enum class LogicalFunction { None, And, Or, Xor };

// Chosen at compile time from the bound name: every other delegating
// deliverable instantiates none of this.
constexpr LogicalFunction logicalFunctionNamed(const char* name) {
  if (sameText(name, "and")) return LogicalFunction::And;
  if (sameText(name, "or")) return LogicalFunction::Or;
  if (sameText(name, "xor")) return LogicalFunction::Xor;
  return LogicalFunction::None;
}

template <LogicalFunction function>
struct LogicalKernelOf;
template <>
struct LogicalKernelOf<LogicalFunction::And> { using type = AndKernel; };
template <>
struct LogicalKernelOf<LogicalFunction::Or> { using type = OrKernel; };
template <>
struct LogicalKernelOf<LogicalFunction::Xor> { using type = XorKernel; };

// The element function the walk applies, and what it lets the walk do:
// the same traits for and, or and xor (none packs), which --explain reads.
template <typename Kernel>
using LogicalElement = KernelElement<Kernel, ComplexityCase::RealReal>;
inline constexpr WalkTraits kLogicalWalkTraits =
    walkTraitsOf<false, false, mxLogical, LogicalElement<AndKernel>>();

// Where the host's xor is its function file, a char operand draws that
// file's error from logical(): kelo_xor leaves such a call to the route
// that calls the host's logical.
template <LogicalFunction function>
inline constexpr bool kReadsChar =
    !(function == LogicalFunction::Xor && kXorFromBuiltinNe);

// Pairs whose host may convert one operand to the other's class first,
// so that more than non-zero-ness decides: Octave's & and | take a double
// with a single as two singles (a double below the least single rounds to
// 0) and raise for two different integer classes. and and or, and xor
// where it is the host's built-in, leave such pairs to the host; Octave's
// xor file converts each operand by logical() alone, so there they walk.
template <LogicalFunction function>
inline constexpr bool kHostConvertsAcross =
    !(function == LogicalFunction::Xor && kXorFromBuiltinNe);

inline bool isIntegerClass(mxClassID classId) {
  switch (classId) {
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS:
    case mxUINT16_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS:
    case mxINT64_CLASS: case mxUINT64_CLASS:
      return true;
    default:
      return false;
  }
}

inline bool convertsAcross(mxClassID classA, mxClassID classB) {
  const bool doubleWithSingle = (classA == mxDOUBLE_CLASS && classB == mxSINGLE_CLASS) ||
                                (classA == mxSINGLE_CLASS && classB == mxDOUBLE_CLASS);
  return doubleWithSingle ||
         (classA != classB && isIntegerClass(classA) && isIntegerClass(classB));
}

// Full, real and of a class whose zero-ness a double keeps. The complexity
// is asked before the dimensions (see delegating_route.cpp: Octave leaks
// the dimensions of a complex input read before its planes).
inline bool readsDirectly(const mxArray* operand, bool readsChar) {
  if (mxIsSparse(operand) || mxIsComplex(operand)) return false;
  switch (mxGetClassID(operand)) {
    case mxDOUBLE_CLASS: case mxSINGLE_CLASS:
    case mxINT8_CLASS: case mxUINT8_CLASS: case mxINT16_CLASS:
    case mxUINT16_CLASS: case mxINT32_CLASS: case mxUINT32_CLASS:
    case mxINT64_CLASS: case mxUINT64_CLASS:
    case mxLOGICAL_CLASS:
      return true;
    case mxCHAR_CLASS:
      return readsChar;
    default:
      return false;
  }
}

// The sign bit set where x is a NaN, clear elsewhere: |x|'s bits exceed
// Inf's exactly for a NaN, so |x| - (Inf + 1) has its sign bit clear for
// a NaN alone. A test on the bits, in integer lanes: GCC does not
// vectorise a floating-point comparison while it may trap (the default
// -ftrapping-math).
inline uint64_t nanSign(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return ~((bits & 0x7fffffffffffffffu) - 0x7ff0000000000001u);
}

// A NaN anywhere in the plane. Chunks of kNaNChunk with no exit inside a
// chunk, so that each chunk's loop vectorises; the first chunk holding a
// NaN ends the pass.
inline constexpr size_t kNaNChunk = 1024;
inline bool holdsNaN(const double* x, size_t count) {
  for (size_t start = 0; start < count; start += kNaNChunk) {
    const size_t end = count - start < kNaNChunk ? count : start + kNaNChunk;
    uint64_t nan = 0;
    for (size_t i = start; i < end; ++i) nan |= nanSign(x[i]);
    if ((nan >> 63) != 0) return true;
  }
  return false;
}

// to[i] = from[i] as a double; true when a NaN was among them (single
// only). Every class converts zero to +0 and nothing else to zero: the
// integers round to nearest (int64 and uint64 too: 1 is the least
// magnitude), a single widens exactly, its denormals included.
template <typename T>
inline bool widenPlane(const T* from, size_t count, double* to) {
  uint64_t nan = 0;
  for (size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(from[i]);
    to[i] = x;
    if constexpr (std::is_floating_point_v<T>) nan |= nanSign(x);
  }
  return (nan >> 63) != 0;
}

// An operand as the walk reads it: a double one in place, any other a
// double plane of its own size (not C's), freed after the walk.
struct DoubleOperand {
  const double* values;
  double* scratch;  // null where values is the operand's own plane
  bool readable;    // false: a NaN, or a plane too large to widen
};

inline DoubleOperand readAsDoubles(const mxArray* operand) {
  const size_t count = mxGetNumberOfElements(operand);
  const mxClassID classId = mxGetClassID(operand);
  if (classId == mxDOUBLE_CLASS) {
    const double* const own = mxGetPr(operand);
    return {own, nullptr, !holdsNaN(own, count)};
  }
  if (count > SIZE_MAX / sizeof(double)) return {nullptr, nullptr, false};
  auto* const scratch =
      static_cast<double*>(mxMalloc(sizeof(double) * (count > 0 ? count : 1)));
  const void* const data = mxGetData(operand);
  bool nan = false;
  switch (classId) {
    case mxSINGLE_CLASS: nan = widenPlane(static_cast<const float*>(data), count, scratch); break;
    case mxINT8_CLASS: widenPlane(static_cast<const int8_t*>(data), count, scratch); break;
    case mxUINT8_CLASS: widenPlane(static_cast<const uint8_t*>(data), count, scratch); break;
    case mxINT16_CLASS: widenPlane(static_cast<const int16_t*>(data), count, scratch); break;
    case mxUINT16_CLASS: widenPlane(static_cast<const uint16_t*>(data), count, scratch); break;
    case mxINT32_CLASS: widenPlane(static_cast<const int32_t*>(data), count, scratch); break;
    case mxUINT32_CLASS: widenPlane(static_cast<const uint32_t*>(data), count, scratch); break;
    case mxINT64_CLASS: widenPlane(static_cast<const int64_t*>(data), count, scratch); break;
    case mxUINT64_CLASS: widenPlane(static_cast<const uint64_t*>(data), count, scratch); break;
    case mxLOGICAL_CLASS: widenPlane(static_cast<const mxLogical*>(data), count, scratch); break;
    default: widenPlane(static_cast<const mxChar*>(data), count, scratch); break;  // char
  }
  return {scratch, scratch, !nan};
}

inline void releaseOperand(const DoubleOperand& operand) {
  if (operand.scratch != nullptr) mxFree(operand.scratch);
}

// C[c] = f(A[posA(c)] != 0, B[posB(c)] != 0): one walk instance per function.
template <typename Kernel>
KELO_NOINLINE void walkLogical(ExpansionPlan& plan, const double* reA,
                               const double* reB, mxLogical* reC) {
  broadcastWalk<false, false, false>(plan, OperandCursor{reA, nullptr},
                                     OperandCursor{reB, nullptr},
                                     ResultCursor<mxLogical>{reC, nullptr, nullptr},
                                     LogicalElement<Kernel>{});
}

// True when the call was answered here: two full real operands of a plain
// class (char not for xor where the host's xor is its file; no pair the
// host converts across), at most one output, compatible shapes that need
// expansion, no NaN. Any other call is left untouched, nothing created,
// for the delegating route.
template <LogicalFunction function>
bool answeredDirectly(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if constexpr (function == LogicalFunction::None) {
    static_cast<void>(nlhs), static_cast<void>(plhs), static_cast<void>(nrhs),
        static_cast<void>(prhs);
    return false;
  } else {
    if (nrhs != 2 || nlhs > 1) return false;
    const mxArray* const A = prhs[0];
    const mxArray* const B = prhs[1];
    if (!readsDirectly(A, kReadsChar<function>) || !readsDirectly(B, kReadsChar<function>))
      return false;
    if (kHostConvertsAcross<function> && convertsAcross(mxGetClassID(A), mxGetClassID(B)))
      return false;
    const mwSize dimCountA = mxGetNumberOfDimensions(A);
    const mwSize dimCountB = mxGetNumberOfDimensions(B);
    const mwSize* const dimsA = mxGetDimensions(A);
    const mwSize* const dimsB = mxGetDimensions(B);
    if (!needsExpansion(dimCountA, dimsA, dimCountB, dimsB) ||
        !compatibleShapes(dimCountA, dimsA, dimCountB, dimsB))
      return false;
    const DoubleOperand a = readAsDoubles(A);
    if (!a.readable) {
      releaseOperand(a);
      return false;
    }
    const DoubleOperand b = readAsDoubles(B);
    if (!b.readable) {
      releaseOperand(a);
      releaseOperand(b);
      return false;
    }
    ExpansionPlan plan = buildExpansionPlan(dimCountA, dimsA, dimCountB, dimsB);
    mxArray* const C = mxCreateLogicalArray(plan.dimCount, plan.extentC);
    walkLogical<typename LogicalKernelOf<function>::type>(plan, a.values, b.values,
                                                          mxGetLogicals(C));
    releaseOperand(a);
    releaseOperand(b);
    plhs[0] = C;
    return true;
  }
}

}  // namespace kelo

#endif
