// Gateway: the direct route of kelo_max and kelo_min. Two full real
// operands of one numeric class that need expansion are computed here, by
// the rules the host's own max and min follow, read from the host at the
// first call; every other call, and every class whose rules the kernels
// do not follow, stays on the delegating route.
#ifndef KELO_DIRECT_EXTREMUM_H
#define KELO_DIRECT_EXTREMUM_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "boundary/host_boundary.h"
#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "gateway/class_kinds.h"
#include "gateway/delegated_names.h"
#include "gateway/direct_call_form.h"
#include "gateway/route.h"
#include "kernels/extremum.h"

namespace kelo {

// The bound name's function, at compile time: only kelo_max and kelo_min
// instantiate the direct route.
constexpr Extremum extremumOf(const char* name) {
  return sameText(name, "max") ? Extremum::Max
         : sameText(name, "min") ? Extremum::Min
                                 : Extremum::None;
}

// What the probe found, once per MEX file: the floating-point rules, and
// for each integer class whether the host answered max or min of a pair in
// that class, element-wise (ties are equal values, so no rule is needed).
struct HostExtremumRules {
  bool probed;
  ExtremumRule doubles;
  ExtremumRule singles;
  bool integers[8];  // int8, uint8, int16, uint16, int32, uint32, int64, uint64
  // The class of the host's answer on a logical pair and on a char pair,
  // where its values are the max or min of the codes; mxUNKNOWN_CLASS
  // where the kernels do not write that class (the pair is delegated).
  mxClassID logicalResult;
  mxClassID charResult;
  bool charSigned;  // chars compared as signed codes (Octave's)
};

// A char's code, unsigned: mxChar is 16 bits in MATLAB, 8 in Octave (whose
// char nest is then logical's).
using CharCode = std::conditional_t<sizeof(mxChar) == 1, uint8_t, uint16_t>;

inline int integerSlotOf(mxClassID classId) {
  switch (classId) {
    case mxINT8_CLASS: return 0;
    case mxUINT8_CLASS: return 1;
    case mxINT16_CLASS: return 2;
    case mxUINT16_CLASS: return 3;
    case mxINT32_CLASS: return 4;
    case mxUINT32_CLASS: return 5;
    case mxINT64_CLASS: return 6;
    case mxUINT64_CLASS: return 7;
    default: return -1;
  }
}

// ---- The probe of the host's rules.

// The operand of a probe: count words of classId in a 1-by-count array.
template <typename Word>
inline mxArray* probeOperand(mxClassID classId, const Word* words, mwSize count) {
  const mwSize dims[2] = {1, count};
  mxArray* x = classId == mxLOGICAL_CLASS ? mxCreateLogicalArray(2, dims)
               : classId == mxCHAR_CLASS  ? mxCreateCharArray(2, dims)
                                          : mxCreateNumericArray(2, dims, classId, mxREAL);
  std::memcpy(mxGetData(x), words, sizeof(Word) * count);
  return x;
}

// builtin(name, x, y) on two operands of classId: the answer where the
// host gives a full real 1-by-count array, else null (its class is the
// caller's to judge; the caller destroys it). A host error unwinds past
// this call: the caller has already marked every class as delegated, so
// later calls keep to the delegating route.
template <typename Word>
inline mxArray* probeAnswer(const char* name, mxClassID classId, const Word* x,
                            const Word* y, mwSize count) {
  mxArray* arguments[3] = {mxCreateString(name), probeOperand(classId, x, count),
                           probeOperand(classId, y, count)};
  mxArray* result[1] = {nullptr};
  const int status = mexCallMATLAB(1, result, 3, arguments, "builtin");
  for (mxArray* argument : arguments) mxDestroyArray(argument);
  mxArray* const r = result[0];
  const bool whole = status == 0 && r != nullptr && !mxIsComplex(r) && !mxIsSparse(r) &&
                     mxGetNumberOfDimensions(r) == 2 && mxGetM(r) == 1 &&
                     mxGetNumberOfElements(r) == static_cast<size_t>(count) &&
                     mxGetData(r) != nullptr;
  if (whole) return r;
  if (r != nullptr) mxDestroyArray(r);
  return nullptr;
}

// True with the answer's words when the host answers in x's class.
template <typename Word>
inline bool probeCall(const char* name, mxClassID classId, const Word* x,
                      const Word* y, mwSize count, Word* answer) {
  mxArray* const r = probeAnswer(name, classId, x, y, count);
  const bool answered = r != nullptr && mxGetClassID(r) == classId;
  if (answered) std::memcpy(answer, mxGetData(r), sizeof(Word) * count);
  if (r != nullptr) mxDestroyArray(r);
  return answered;
}

template <typename Word>
inline bool probePair(const char* name, mxClassID classId, Word x, Word y, Word* answer) {
  return probeCall(name, classId, &x, &y, 1, answer);
}

// The words of one floating-point class's probe values.
struct ProbeWords {
  uint64_t one, two, minusTwo, minusThree, plusZero, minusZero, nan, nanX, nanY;
};

constexpr ProbeWords kDoubleProbe{
    0x3FF0000000000000u, 0x4000000000000000u, 0xC000000000000000u,
    0xC008000000000000u, 0x0000000000000000u, 0x8000000000000000u,
    0x7FF8000000000000u, 0x7FF8000000000001u, 0xFFF8000000000002u};
constexpr ProbeWords kSingleProbe{0x3F800000u, 0x40000000u, 0xC0000000u, 0xC0400000u,
                                  0x00000000u, 0x80000000u, 0x7FC00000u, 0x7FC00001u,
                                  0xFFC00002u};

// Reads the host's rule for one floating-point class; follows is false
// where any answer is missing or matches no rule the kernels implement.
// The pairs of the rule are 1-by-2, each order in one element: the kernels
// stand for the host's answer on two arrays of one shape, and a host may
// answer two 1-by-1 operands otherwise (Octave does: there B's zero and
// B's NaN, of arrays A's).
template <Extremum which, typename Word>
inline ExtremumRule probeRealRule(const char* name, mxClassID classId, ProbeWords p) {
  ExtremumRule rule{false, false, false, false};
  const auto w = [](uint64_t word) { return static_cast<Word>(word); };
  constexpr bool isMax = which == Extremum::Max;
  Word r[2] = {0, 0};
  // NaN left out, from either side, 1-by-1 and element by element.
  if (!probePair(name, classId, w(p.nan), w(p.one), &r[0]) ||
      !probePair(name, classId, w(p.one), w(p.nan), &r[1]) || r[0] != w(p.one) ||
      r[1] != w(p.one))
    return rule;
  const Word nanFirst[2] = {w(p.nan), w(p.one)};
  const Word nanSecond[2] = {w(p.one), w(p.nan)};
  if (!probeCall(name, classId, nanFirst, nanSecond, 2, r) || r[0] != w(p.one) ||
      r[1] != w(p.one))
    return rule;
  // -0 against +0 and +0 against -0.
  const Word zerosA[2] = {w(p.minusZero), w(p.plusZero)};
  const Word zerosB[2] = {w(p.plusZero), w(p.minusZero)};
  if (!probeCall(name, classId, zerosA, zerosB, 2, r)) return rule;
  const Word ordered = w(isMax ? p.plusZero : p.minusZero);
  const bool zeroOfA = r[0] == zerosA[0] && r[1] == zerosA[1];
  rule.zeroTieTakesB = r[0] == zerosB[0] && r[1] == zerosB[1];
  rule.zeroTieOrdered = r[0] == ordered && r[1] == ordered;
  if (!zeroOfA && !rule.zeroTieTakesB && !rule.zeroTieOrdered) return rule;
  // Two NaNs of different payloads and signs, both orders.
  const Word nansA[2] = {w(p.nanX), w(p.nanY)};
  const Word nansB[2] = {w(p.nanY), w(p.nanX)};
  if (!probeCall(name, classId, nansA, nansB, 2, r)) return rule;
  const bool nanOfA = r[0] == nansA[0] && r[1] == nansA[1];
  rule.nanPairTakesB = r[0] == nansB[0] && r[1] == nansB[1];
  if (!nanOfA && !rule.nanPairTakesB) return rule;
  // Ordinary values, element by element.
  const Word x[2] = {w(p.one), w(p.minusTwo)};
  const Word y[2] = {w(p.two), w(p.minusThree)};
  if (!probeCall(name, classId, x, y, 2, r)) return rule;
  if (r[0] != (isMax ? y[0] : x[0]) || r[1] != (isMax ? x[1] : y[1])) return rule;
  rule.follows = true;
  return rule;
}

// An integer class: the host answers a 1-by-2 pair at the class's ends
// element by element, in the class.
template <Extremum which, typename Integer>
inline bool probeIntegers(const char* name, mxClassID classId) {
  constexpr Integer low = std::numeric_limits<Integer>::min();
  constexpr Integer high = std::numeric_limits<Integer>::max();
  const Integer x[2] = {low, static_cast<Integer>(high - 1)};
  const Integer y[2] = {static_cast<Integer>(low + 1), high};
  Integer r[2] = {0, 0};
  if (!probeCall(name, classId, x, y, 2, r)) return false;
  constexpr bool isMax = which == Extremum::Max;
  return r[0] == (isMax ? y[0] : x[0]) && r[1] == (isMax ? y[1] : x[1]);
}

// A logical or char pair: all four orders of a low and a high code, 1-by-4.
// The answer's class is read, not assumed (Octave answers a logical pair in
// logical and a char pair in double), and so is the order of the codes:
// Octave compares its 8-bit chars as signed, so that char(200) is the
// smaller of it and 'a', yet answers the code 200. The class is kept where
// the values are the element-wise max or min of the codes in one of the two
// orders and the kernels write that class; *signedOrder says which order.
template <Extremum which, typename Code>
inline bool codesMatch(const Code* x, const Code* y, const mxArray* r, bool signedOrder) {
  using Signed = std::make_signed_t<Code>;
  for (mwSize i = 0; i < 4; ++i) {
    const bool yBeyond =
        signedOrder ? (which == Extremum::Max
                           ? static_cast<Signed>(x[i]) < static_cast<Signed>(y[i])
                           : static_cast<Signed>(y[i]) < static_cast<Signed>(x[i]))
                    : (which == Extremum::Max ? x[i] < y[i] : y[i] < x[i]);
    const Code expected = yBeyond ? y[i] : x[i];
    const bool same = mxGetClassID(r) == mxDOUBLE_CLASS
                          ? static_cast<const double*>(mxGetData(r))[i] ==
                                static_cast<double>(expected)
                          : static_cast<const Code*>(mxGetData(r))[i] == expected;
    if (!same) return false;
  }
  return true;
}

template <Extremum which, typename Code>
inline mxClassID probeCodes(const char* name, mxClassID classId, Code low, Code high,
                            bool* signedOrder) {
  static_assert(std::is_unsigned<Code>::value, "codes read as unsigned");
  constexpr mwSize count = 4;
  const Code x[count] = {low, low, high, high};
  const Code y[count] = {low, high, low, high};
  mxArray* const r = probeAnswer(name, classId, x, y, count);
  mxClassID found = mxUNKNOWN_CLASS;
  *signedOrder = false;
  if (r != nullptr && (mxGetClassID(r) == classId || mxGetClassID(r) == mxDOUBLE_CLASS)) {
    if (codesMatch<which>(x, y, r, false)) {
      found = mxGetClassID(r);
    } else if (classId == mxCHAR_CLASS && codesMatch<which>(x, y, r, true)) {
      found = mxGetClassID(r);
      *signedOrder = true;
    }
  }
  if (r != nullptr) mxDestroyArray(r);
  return found;
}

template <Extremum which>
inline const char* extremumName() {
  return which == Extremum::Max ? "max" : "min";
}

// The rules of this MEX file's host, read at the first call that needs
// them. Every class starts delegated, so a probe the host refuses by
// raising leaves them so for the calls after it.
template <Extremum which>
inline const HostExtremumRules& hostExtremumRules() {
  static HostExtremumRules rules{};
  if (rules.probed) return rules;
  rules.probed = true;
  rules.logicalResult = rules.charResult = mxUNKNOWN_CLASS;
  const char* name = extremumName<which>();
  HostExtremumRules found{};
  found.probed = true;
  found.doubles = probeRealRule<which, uint64_t>(name, mxDOUBLE_CLASS, kDoubleProbe);
  found.singles = probeRealRule<which, uint32_t>(name, mxSINGLE_CLASS, kSingleProbe);
  found.integers[0] = probeIntegers<which, int8_t>(name, mxINT8_CLASS);
  found.integers[1] = probeIntegers<which, uint8_t>(name, mxUINT8_CLASS);
  found.integers[2] = probeIntegers<which, int16_t>(name, mxINT16_CLASS);
  found.integers[3] = probeIntegers<which, uint16_t>(name, mxUINT16_CLASS);
  found.integers[4] = probeIntegers<which, int32_t>(name, mxINT32_CLASS);
  found.integers[5] = probeIntegers<which, uint32_t>(name, mxUINT32_CLASS);
  found.integers[6] = probeIntegers<which, int64_t>(name, mxINT64_CLASS);
  found.integers[7] = probeIntegers<which, uint64_t>(name, mxUINT64_CLASS);
  bool logicalSigned = false;
  found.logicalResult = probeCodes<which, uint8_t>(name, mxLOGICAL_CLASS, 0, 1, &logicalSigned);
  found.charResult = probeCodes<which, CharCode>(name, mxCHAR_CLASS, 'a',
                                                 std::numeric_limits<CharCode>::max(),
                                                 &found.charSigned);
  rules = found;
  return rules;
}

// ---- The kernels.

// Test builds (KELO_RECORD_DIRECT_ROUTE) record the class whose kernel ran
// last, so that a test sees the direct route run; the deliverables keep no
// such state.
#ifdef KELO_RECORD_DIRECT_ROUTE
inline int directExtremumRan = -1;
#endif
inline void recordDirectExtremumRan(mxClassID classId) {
#ifdef KELO_RECORD_DIRECT_ROUTE
  directExtremumRan = static_cast<int>(classId);
#else
  static_cast<void>(classId);
#endif
}

// C in the result's shape, its plane left unfilled where the host can
// create it so (Octave; MATLAB has that call only from R2015a): every
// element is written by the loops below.
inline mxArray* createExtremumResult(const ExpansionPlan& plan, mxClassID classId) {
  if (classId == mxLOGICAL_CLASS) return mxCreateLogicalArray(plan.dimCount, plan.extentC);
  if (classId == mxCHAR_CLASS) return mxCreateCharArray(plan.dimCount, plan.extentC);
#if defined(HAVE_OCTAVE)
  if (plan.elementCount != 0)
    return mxCreateUninitNumericArray(plan.dimCount, plan.extentC, classId, mxREAL);
#endif
  return mxCreateNumericArray(plan.dimCount, plan.extentC, classId, mxREAL);
}

// Doubles through the walk, where the host prefers one operand on equal
// values and on two NaNs (Octave does): the kernel prefers the first, and
// the operands are swapped (with the plan, whose result shape is the same
// either way) for a host that prefers B. One instance of the walk: a
// second, for the other rules, doubled the compile time of kelo_max.
template <Extremum which>
void extremumOfDoubles(mxArray* plhs[], const mxArray* A, const mxArray* B,
                       Preferred preferred) {
  const bool swap = preferred == Preferred::Second;
  const mxArray* const first = swap ? B : A;
  const mxArray* const second = swap ? A : B;
  ExpansionPlan plan = buildExpansionPlan(
      mxGetNumberOfDimensions(first), mxGetDimensions(first),
      mxGetNumberOfDimensions(second), mxGetDimensions(second));
  mxArray* C = createExtremumResult(plan, mxDOUBLE_CLASS);
  plhs[0] = C;
  const ResultCursor<double> c{mxGetPr(C), nullptr, nullptr};
  const OperandCursor a{mxGetPr(first), nullptr};
  const OperandCursor b{mxGetPr(second), nullptr};
  broadcastWalk<false, false, false>(plan, a, b, c, PreferringFirstElement<which>{});
}

// ---- The other classes: a loop nest over C's dimensions in groups.

// C's dimensions longer than 1, consecutive ones merged where both
// operands move along both or hold along both: along a group each operand
// moves by one step or holds (stride 0), and along the first group the
// step is one element. x and y are the operands in the order the element
// function takes them.
struct NestGroup {
  mwSize extent;
  std::ptrdiff_t strideX;
  std::ptrdiff_t strideY;
};

inline mwSize groupsOf(const ExpansionPlan& plan, bool swap, NestGroup* groups) {
  mwSize count = 0;
  for (mwSize d = 0; d < plan.dimCount; ++d) {
    if (plan.extentC[d] == 1) continue;
    const std::ptrdiff_t strideA =
        plan.lastA[d] != 0 ? static_cast<std::ptrdiff_t>(plan.strideA[d]) : 0;
    const std::ptrdiff_t strideB =
        plan.lastB[d] != 0 ? static_cast<std::ptrdiff_t>(plan.strideB[d]) : 0;
    const std::ptrdiff_t strideX = swap ? strideB : strideA;
    const std::ptrdiff_t strideY = swap ? strideA : strideB;
    NestGroup* last = count > 0 ? &groups[count - 1] : nullptr;
    if (last != nullptr && (last->strideX != 0) == (strideX != 0) &&
        (last->strideY != 0) == (strideY != 0)) {
      last->extent *= plan.extentC[d];
    } else {
      groups[count++] = {plan.extentC[d], strideX, strideY};
    }
  }
  return count;
}

// `rows` runs of `length` elements of C, the operands stepping by the row
// strides between runs; a held operand is read once per run, so that the
// compiler vectorises each run.
template <bool moveX, bool moveY, typename T, typename Out, typename Pick>
void extremumRows(const T* x, const T* y, Out* __restrict c, mwSize length, mwSize rows,
                  std::ptrdiff_t rowStrideX, std::ptrdiff_t rowStrideY, Pick pick) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(length);
  for (mwSize r = 0; r < rows; ++r) {
    if constexpr (moveX && moveY) {
      for (std::ptrdiff_t i = 0; i < n; ++i) c[i] = static_cast<Out>(pick(x[i], y[i]));
    } else if constexpr (moveX) {
      const T held = *y;
      for (std::ptrdiff_t i = 0; i < n; ++i) c[i] = static_cast<Out>(pick(x[i], held));
    } else {
      const T held = *x;
      for (std::ptrdiff_t i = 0; i < n; ++i) c[i] = static_cast<Out>(pick(held, y[i]));
    }
    c += n;
    x += rowStrideX;
    y += rowStrideY;
  }
}

// Every element of C in storage order: the first two groups as rows of
// runs, the others by an odometer on the plan's counters (left at 0).
template <typename T, typename Out, typename Pick>
void extremumNest(ExpansionPlan& plan, const NestGroup* groups, mwSize count,
                  const T* x, const T* y, Out* c, Pick pick) {
  if (count == 0) {  // one element
    *c = static_cast<Out>(pick(*x, *y));
    return;
  }
  const NestGroup& run = groups[0];
  const NestGroup row = count > 1 ? groups[1] : NestGroup{1, 0, 0};
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(run.extent * row.extent);
  for (;;) {
    if (run.strideX != 0 && run.strideY != 0)
      extremumRows<true, true>(x, y, c, run.extent, row.extent, row.strideX, row.strideY, pick);
    else if (run.strideX != 0)
      extremumRows<true, false>(x, y, c, run.extent, row.extent, row.strideX, row.strideY, pick);
    else
      extremumRows<false, true>(x, y, c, run.extent, row.extent, row.strideX, row.strideY, pick);
    c += block;
    mwSize k = 2;
    for (; k < count; ++k) {
      const NestGroup& g = groups[k];
      if (plan.counter[k] + 1 < g.extent) {
        ++plan.counter[k];
        x += g.strideX;
        y += g.strideY;
        break;
      }
      plan.counter[k] = 0;
      const std::ptrdiff_t back = static_cast<std::ptrdiff_t>(g.extent - 1);
      x -= g.strideX * back;
      y -= g.strideY * back;
    }
    if (k >= count) return;
  }
}

// C in classId, of elements Out: A's own class, or the doubles of the
// codes of a logical or char pair.
template <typename T, typename Out = T, typename Pick>
void extremumOfClass(ExpansionPlan& plan, mxArray* plhs[], const mxArray* A,
                     const mxArray* B, mxClassID classId, bool swap, Pick pick) {
  mxArray* C = createExtremumResult(plan, classId);
  plhs[0] = C;
  if (plan.elementCount == 0) return;
  NestGroup* groups = static_cast<NestGroup*>(mxMalloc(plan.dimCount * sizeof(NestGroup)));
  const mwSize count = groupsOf(plan, swap, groups);
  const T* const a = static_cast<const T*>(mxGetData(A));
  const T* const b = static_cast<const T*>(mxGetData(B));
  extremumNest(plan, groups, count, swap ? b : a, swap ? a : b,
               static_cast<Out*>(mxGetData(C)), pick);
  mxFree(groups);
}

// A floating-point class by the nest: the first operand preferred (the
// operands swapped for a host that prefers B), or the rule as data.
template <Extremum which, typename Real>
void extremumOfRealClass(ExpansionPlan& plan, mxArray* plhs[], const mxArray* A,
                         const mxArray* B, mxClassID classId, ExtremumRule rule) {
  const Preferred preferred = preferredOperand(rule);
  if (preferred == Preferred::Neither) {
    extremumOfClass<Real>(plan, plhs, A, B, classId, false,
                          [rule](Real a, Real b) { return extremumOfReals<which>(a, b, rule); });
  } else {
    extremumOfClass<Real>(plan, plhs, A, B, classId, preferred == Preferred::Second,
                          [](Real x, Real y) { return extremumPreferringFirst<which>(x, y); });
  }
}

template <Extremum which, typename Integer>
void extremumOfIntegerClass(ExpansionPlan& plan, mxArray* plhs[], const mxArray* A,
                            const mxArray* B, mxClassID classId) {
  extremumOfClass<Integer>(plan, plhs, A, B, classId, false, [](Integer a, Integer b) {
    return extremumOfIntegers<which>(a, b);
  });
}

// A logical or char pair: the codes' max or min in the probed class (the
// operands' own, or double). Codes are unsigned, so the integer pick holds;
// the same-class case shares the uint8 or uint16 instance of the nest.
template <Extremum which, typename Code, typename SameWidth>
void extremumOfCodes(ExpansionPlan& plan, mxArray* plhs[], const mxArray* A,
                     const mxArray* B, mxClassID resultClass) {
  static_assert(sizeof(Code) == sizeof(SameWidth) && std::is_unsigned<SameWidth>::value,
                "codes read as the unsigned integer of their width");
  if (resultClass == mxDOUBLE_CLASS) {
    extremumOfClass<SameWidth, double>(plan, plhs, A, B, resultClass, false,
                                       [](SameWidth a, SameWidth b) {
                                         return extremumOfIntegers<which>(a, b);
                                       });
  } else {
    extremumOfIntegerClass<which, SameWidth>(plan, plhs, A, B, resultClass);
  }
}

// Chars ordered as signed codes: compared in the signed integer of their
// width, the answer the unsigned code (its double, or the char itself).
template <Extremum which>
void extremumOfSignedChars(ExpansionPlan& plan, mxArray* plhs[], const mxArray* A,
                           const mxArray* B, mxClassID resultClass) {
  using Signed = std::make_signed_t<CharCode>;
  const auto pick = [](Signed a, Signed b) {
    return static_cast<CharCode>(extremumOfIntegers<which>(a, b));
  };
  if (resultClass == mxDOUBLE_CLASS)
    extremumOfClass<Signed, double>(plan, plhs, A, B, resultClass, false, pick);
  else
    extremumOfClass<Signed, CharCode>(plan, plhs, A, B, resultClass, false, pick);
}

// The rule of one class, or false where that class is delegated.
inline bool kernelFollowsHost(const HostExtremumRules& rules, mxClassID classId,
                              ExtremumRule* rule) {
  if (classId == mxDOUBLE_CLASS) return *rule = rules.doubles, rules.doubles.follows;
  if (classId == mxSINGLE_CLASS) return *rule = rules.singles, rules.singles.follows;
  if (classId == mxLOGICAL_CLASS) return rules.logicalResult != mxUNKNOWN_CLASS;
  if (classId == mxCHAR_CLASS) return rules.charResult != mxUNKNOWN_CLASS;
  const int slot = integerSlotOf(classId);
  return slot >= 0 && rules.integers[slot];
}

// Doubles go through the walk where the host prefers one operand on equal
// values and on two NaNs; every other class and rule goes by the loop nest.
inline bool extremumTakesWalk(mxClassID classId, ExtremumRule rule) {
  return classId == mxDOUBLE_CLASS && preferredOperand(rule) != Preferred::Neither;
}

// True when the call was answered here; false leaves it, untouched, to the
// delegating route. Only two full real operands of one numeric class whose
// compatible shapes need expansion are answered, and only in a class whose
// rules the probe found the kernels to follow.
template <Extremum which>
bool runDirectExtremum(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if constexpr (which == Extremum::None) {
    static_cast<void>(nlhs), static_cast<void>(plhs), static_cast<void>(nrhs),
        static_cast<void>(prhs);
    return false;
  } else {
    if (!twoFullRealOperands(nlhs, nrhs, prhs)) return false;
    const mxArray* const A = prhs[0];
    const mxArray* const B = prhs[1];
    const mxClassID classId = mxGetClassID(A);
    if (mxGetClassID(B) != classId) return false;
    if (!isPlainClass(classId)) return false;
    OperandShapes shapes;
    if (!expandingShapes(A, B, &shapes)) return false;
    ExtremumRule rule{};
    const HostExtremumRules& rules = hostExtremumRules<which>();
    if (!kernelFollowsHost(rules, classId, &rule)) return false;

    if (extremumTakesWalk(classId, rule)) {
      extremumOfDoubles<which>(plhs, A, B, preferredOperand(rule));
      recordDirectExtremumRan(classId);
      return true;
    }
    ExpansionPlan plan = buildExpansionPlan(shapes.dimCountA, shapes.dimsA,
                                            shapes.dimCountB, shapes.dimsB);
    switch (classId) {
      case mxDOUBLE_CLASS:
        extremumOfRealClass<which, double>(plan, plhs, A, B, classId, rule);
        break;
      case mxSINGLE_CLASS:
        extremumOfRealClass<which, float>(plan, plhs, A, B, classId, rule);
        break;
      case mxLOGICAL_CLASS:
        extremumOfCodes<which, mxLogical, uint8_t>(plan, plhs, A, B, rules.logicalResult);
        break;
      case mxCHAR_CLASS:
        if (rules.charSigned)
          extremumOfSignedChars<which>(plan, plhs, A, B, rules.charResult);
        else
          extremumOfCodes<which, mxChar, CharCode>(plan, plhs, A, B, rules.charResult);
        break;
      case mxINT8_CLASS: extremumOfIntegerClass<which, int8_t>(plan, plhs, A, B, classId); break;
      case mxUINT8_CLASS: extremumOfIntegerClass<which, uint8_t>(plan, plhs, A, B, classId); break;
      case mxINT16_CLASS: extremumOfIntegerClass<which, int16_t>(plan, plhs, A, B, classId); break;
      case mxUINT16_CLASS: extremumOfIntegerClass<which, uint16_t>(plan, plhs, A, B, classId); break;
      case mxINT32_CLASS: extremumOfIntegerClass<which, int32_t>(plan, plhs, A, B, classId); break;
      case mxUINT32_CLASS: extremumOfIntegerClass<which, uint32_t>(plan, plhs, A, B, classId); break;
      case mxINT64_CLASS: extremumOfIntegerClass<which, int64_t>(plan, plhs, A, B, classId); break;
      default: extremumOfIntegerClass<which, uint64_t>(plan, plhs, A, B, classId); break;
    }
    recordDirectExtremumRan(classId);
    return true;
  }
}

}  // namespace kelo

#endif
