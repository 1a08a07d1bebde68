// Stand-in host: its own built-in functions of the KELO_FUNCTION rows,
// reached through mexCallMATLAB("builtin", name, A, B). Written from their
// documented behaviour, for full operands of every numeric class, logical
// and char (real ones; and, or, xor also complex), of the same shape or
// with a 1-by-1 operand, as a host without implicit expansion serves them,
// under the class rules of builtin_classes.h. The bit functions take
// integers of one class, or doubles holding non-negative integers up to
// flintmax, with a double scalar beside either. These answers are the
// stand-in's own: in a real host the delegating deliverables return the
// host's.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "builtin_classes.h"
#include "host_state.h"

namespace kelohost {
namespace {

// One name per KELO_FUNCTION row; the switches below name every one, so a
// new row without its case does not build (-Werror=switch).
#define KELO_FUNCTION(op, id) id,
enum class Function {
#include "gateway/operators.def"
};
#undef KELO_FUNCTION

bool functionOf(const std::string& name, Function* function) {
  struct Row {
    const char* name;
    Function function;
  };
#define KELO_OPERATOR(op, id, family, result)
#define KELO_FUNCTION(op, id) {#op, Function::id},
  static const Row rows[] = {
#include "gateway/operators.def"
  };
#undef KELO_FUNCTION
#undef KELO_OPERATOR
  for (const Row& row : rows)
    if (name == row.name) return *function = row.function, true;
  return false;
}

bool isLogicalFunction(Function f) {
  switch (f) {
    case Function::And: case Function::Or: case Function::Xor:
      return true;
    case Function::Power: case Function::Max: case Function::Min:
    case Function::Rem: case Function::Mod: case Function::Atan2:
    case Function::Hypot: case Function::Bitand: case Function::Bitor:
    case Function::Bitxor:
      return false;
  }
  return false;
}

bool isBitFunction(Function f) {
  return f == Function::Bitand || f == Function::Bitor || f == Function::Bitxor;
}

// atan2 and hypot are defined on floating-point operands only.
bool isFloatingOnly(Function f) {
  return f == Function::Atan2 || f == Function::Hypot;
}

ExtremumRule& extremumRule() {
  static ExtremumRule rule;
  return rule;
}

// max and min by the rule in force; the default leaves NaN out (the other
// operand wins, NaN only from two), answers the first of -0 and +0 and the
// second of two NaNs.
template <typename Real>
Real extremumOf(bool isMax, Real a, Real b) {
  const ExtremumRule& rule = extremumRule();
  const bool nanA = std::isnan(a);
  const bool nanB = std::isnan(b);
  if (nanA && nanB) {
    switch (rule.nans) {
      case NanPairAnswer::First: return a;
      case NanPairAnswer::Second: return b;
      case NanPairAnswer::Canonical: return std::numeric_limits<Real>::quiet_NaN();
    }
  }
  if (nanA || nanB) return (nanA == rule.nanLeftOut) ? b : a;
  if (a == 0 && b == 0 && std::signbit(a) != std::signbit(b)) {
    switch (rule.zeros) {
      case ZeroPairAnswer::First: return a;
      case ZeroPairAnswer::Second: return b;
      case ZeroPairAnswer::Ordered: return isMax != std::signbit(a) ? a : b;
      case ZeroPairAnswer::PlusZero: return std::signbit(a) ? b : a;
    }
  }
  if (isMax) return a < b ? b : a;
  return b < a ? b : a;
}

template <typename Real>
Real maxOf(Real a, Real b) {
  return extremumOf(true, a, b);
}

template <typename Real>
Real minOf(Real a, Real b) {
  return extremumOf(false, a, b);
}

// mod takes the sign of the divisor, and mod(x, 0) is x; rem(x, 0) is NaN,
// as fmod gives it. fmod is exact, so the correction by b is the only
// rounding.
template <typename Real>
Real modOf(Real a, Real b) {
  if (b == 0) return a;
  const Real r = std::fmod(a, b);
  return r != 0 && (r < 0) != (b < 0) ? r + b : r;
}

// In the answer's precision: Real is float for a single answer.
template <typename Real>
Real numericAt(Function f, Real a, Real b) {
  switch (f) {
    case Function::Power: return std::pow(a, b);
    case Function::Max: return maxOf(a, b);
    case Function::Min: return minOf(a, b);
    case Function::Rem: return std::fmod(a, b);
    case Function::Mod: return modOf(a, b);
    case Function::Atan2: return std::atan2(a, b);
    case Function::Hypot: return std::hypot(a, b);
    case Function::And: case Function::Or: case Function::Xor:
    case Function::Bitand: case Function::Bitor: case Function::Bitxor:
      break;  // logicalAt, bitsAt
  }
  std::abort();
}

uint64_t bitsAt(Function f, uint64_t a, uint64_t b) {
  switch (f) {
    case Function::Bitand: return a & b;
    case Function::Bitor: return a | b;
    case Function::Bitxor: return a ^ b;
    default: break;  // only the bit functions
  }
  std::abort();
}

bool logicalAt(Function f, bool a, bool b) {
  switch (f) {
    case Function::And: return a && b;
    case Function::Or: return a || b;
    case Function::Xor: return a != b;
    case Function::Power: case Function::Max: case Function::Min:
    case Function::Rem: case Function::Mod: case Function::Atan2:
    case Function::Hypot: case Function::Bitand: case Function::Bitor:
    case Function::Bitxor:
      break;  // numericAt, bitsAt
  }
  std::abort();
}

bool servedOperand(Function f, const mxArray* x) {
  return isPlainOperand(x) && (isLogicalFunction(f) || !x->complex);
}

// The answer's class for the numeric functions, or the host's error.
mxClassID numericClass(Function f, const std::string& name, const mxArray* a,
                       const mxArray* b) {
  if (isFloatingOnly(f) &&
      (isIntegerClass(a->classId) || isIntegerClass(b->classId)))
    raiseHostError("builtin " + name + ": Inputs must be floating point.");
  return arithmeticClass(name, a, b);
}

template <typename Real>
void numericAnswer(Function f, const mxArray* a, const mxArray* b, mxArray* c) {
  auto* out = static_cast<Real*>(c->real);
  for (size_t i = 0; i < c->count; ++i)
    out[i] = numericAt<Real>(f, static_cast<Real>(realAt(a, i)),
                             static_cast<Real>(realAt(b, i)));
}

void integerAnswer(Function f, const mxArray* a, const mxArray* b, mxArray* c) {
  for (size_t i = 0; i < c->count; ++i)
    storeAt(c->classId, c->real, i, numericAt<double>(f, realAt(a, i), realAt(b, i)));
}

// An integer element's two's-complement bits, widened to 64.
uint64_t integerBits(const mxArray* x, size_t i) {
  const size_t at = isScalar(x) ? 0 : i;
  const void* p = x->real;
  switch (x->classId) {
    case mxINT8_CLASS: return static_cast<uint64_t>(int64_t{static_cast<const int8_t*>(p)[at]});
    case mxUINT8_CLASS: return static_cast<const uint8_t*>(p)[at];
    case mxINT16_CLASS: return static_cast<uint64_t>(int64_t{static_cast<const int16_t*>(p)[at]});
    case mxUINT16_CLASS: return static_cast<const uint16_t*>(p)[at];
    case mxINT32_CLASS: return static_cast<uint64_t>(int64_t{static_cast<const int32_t*>(p)[at]});
    case mxUINT32_CLASS: return static_cast<const uint32_t*>(p)[at];
    case mxINT64_CLASS: return static_cast<uint64_t>(static_cast<const int64_t*>(p)[at]);
    case mxUINT64_CLASS: return static_cast<const uint64_t*>(p)[at];
    default: return 0;
  }
}

// The bit functions: integers of one class, or a double scalar beside an
// integer operand (a whole number within the class), or doubles and
// logicals holding non-negative whole numbers up to flintmax.
void bitAnswer(Function f, const std::string& name, const mxArray* a,
               const mxArray* b, mxArray* plhs[], const mxArray* shapeOf) {
  for (const mxArray* x : {a, b})
    if (x->complex || x->classId == mxSINGLE_CLASS || x->classId == mxCHAR_CLASS)
      raiseHostError("builtin " + name +
                     ": Operands must be integers, real doubles or logicals.");
  const bool intA = isIntegerClass(a->classId);
  const bool intB = isIntegerClass(b->classId);
  const mxClassID cls = intA ? a->classId : intB ? b->classId : mxDOUBLE_CLASS;
  if (intA && intB && a->classId != b->classId)
    raiseHostError("builtin " + name +
                   ": Inputs must have the same integer class, or one must be a "
                   "double scalar.");
  if (intA != intB) {
    const mxArray* other = intA ? b : a;
    if (other->classId != mxDOUBLE_CLASS || !isScalar(other))
      raiseHostError("builtin " + name +
                     ": Inputs must have the same integer class, or one must be a "
                     "double scalar.");
  }
  const double flintmax = 9007199254740992.0;
  double lo = 0.0;
  double hi = flintmax;
  if (cls != mxDOUBLE_CLASS) {
    mxArray* range = createArray({1, 1}, cls, false);
    storeAt(cls, range->real, 0, -INFINITY);
    lo = realAt(range, 0);
    storeAt(cls, range->real, 0, INFINITY);
    hi = realAt(range, 0);
    mxDestroyArray(range);
    if (hi > flintmax) hi = flintmax;
    if (lo < -flintmax) lo = -flintmax;
  }
  for (const mxArray* x : {a, b}) {
    if (isIntegerClass(x->classId)) continue;
    for (size_t i = 0; i < (isScalar(x) ? 1 : x->count); ++i) {
      const double v = realAt(x, i);
      if (!(v >= lo && v <= hi) || std::floor(v) != v)
        raiseHostError("builtin " + name +
                       ": Double inputs must have integer values in the range of "
                       "ASSUMEDTYPE.");
    }
  }
  mxArray* c = createArray(shapeOf->dims, cls, false);
  for (size_t i = 0; i < c->count; ++i) {
    const uint64_t x = isIntegerClass(a->classId)
                           ? integerBits(a, i)
                           : static_cast<uint64_t>(static_cast<int64_t>(realAt(a, i)));
    const uint64_t y = isIntegerClass(b->classId)
                           ? integerBits(b, i)
                           : static_cast<uint64_t>(static_cast<int64_t>(realAt(b, i)));
    const uint64_t r = bitsAt(f, x, y);
    if (cls == mxDOUBLE_CLASS)
      static_cast<double*>(c->real)[i] = static_cast<double>(r);
    else
      std::memcpy(static_cast<unsigned char*>(c->real) + i * c->elementSize, &r,
                  c->elementSize);  // the low bytes: little-endian hosts only
  }
  plhs[0] = c;
}

bool isSignedIntegerClass(mxClassID classId) {
  return classId == mxINT8_CLASS || classId == mxINT16_CLASS ||
         classId == mxINT32_CLASS || classId == mxINT64_CLASS;
}

// max and min of two operands of one integer class, compared in the
// class's own values (int64 and uint64 have no exact double).
void integerExtremumAnswer(bool isMax, const mxArray* a, const mxArray* b, mxArray* c) {
  const bool isSigned = isSignedIntegerClass(c->classId);
  for (size_t i = 0; i < c->count; ++i) {
    const uint64_t x = integerBits(a, i);
    const uint64_t y = integerBits(b, i);
    const bool yBeyond = isSigned ? (isMax ? static_cast<int64_t>(x) < static_cast<int64_t>(y)
                                           : static_cast<int64_t>(y) < static_cast<int64_t>(x))
                                  : (isMax ? x < y : y < x);
    const uint64_t r = yBeyond ? y : x;
    std::memcpy(static_cast<unsigned char*>(c->real) + i * c->elementSize, &r,
                c->elementSize);  // the low bytes: little-endian hosts only
  }
}

// max and min of two logical or two char operands, in the planted class:
// the codes' extremum, stored as that class's elements.
void codesExtremumAnswer(bool isMax, const mxArray* a, const mxArray* b, mxArray* c) {
  const bool signedOrder = a->classId == mxCHAR_CLASS && extremumRule().charsSigned;
  constexpr double span = static_cast<double>(1u << (8 * sizeof(mxChar)));
  const auto ordered = [&](double code) {
    return signedOrder && code >= span / 2 ? code - span : code;
  };
  for (size_t i = 0; i < c->count; ++i) {
    const double x = realAt(a, i);
    const double y = realAt(b, i);
    const bool yBeyond = isMax ? ordered(x) < ordered(y) : ordered(y) < ordered(x);
    const double r = yBeyond ? y : x;
    switch (c->classId) {
      case mxLOGICAL_CLASS: static_cast<mxLogical*>(c->real)[i] = r != 0; break;
      case mxCHAR_CLASS:
        static_cast<mxChar*>(c->real)[i] =
            static_cast<mxChar>(static_cast<std::make_unsigned_t<mxChar>>(r));
        break;
      default: storeAt(c->classId, c->real, i, r); break;
    }
  }
}

RecordedArray recordOf(const mxArray* x) {
  const auto* real = static_cast<const unsigned char*>(x->real);
  const auto* imag = static_cast<const unsigned char*>(x->imag);
  const size_t bytes = x->count * x->elementSize;
  RecordedArray copy{x->classId, x->complex, x->dims, {real, real + bytes}, {}};
  if (imag != nullptr) copy.imag.assign(imag, imag + bytes);
  return copy;
}

bool& recording() {
  static bool records = false;
  return records;
}

}  // namespace

std::vector<BuiltinCall>& builtinCallRecord() {
  static std::vector<BuiltinCall> calls;
  return calls;
}

void noteBuiltinCall(const std::string& name, int nlhs, int inputCount,
                     mxArray* const inputs[]) {
  BuiltinCall call{name, nlhs, {}, {}};
  for (int i = 0; i < inputCount; ++i) {
    call.inputs.push_back(inputs[i]);
    if (recording() && inputs[i] != nullptr) call.copies.push_back(recordOf(inputs[i]));
  }
  builtinCallRecord().push_back(std::move(call));
}

bool isHostFunction(const std::string& name) {
  Function function;
  return functionOf(name, &function);
}

void builtinFunction(const std::string& name, int nlhs, mxArray* plhs[],
                     int inputCount, mxArray* const inputs[]) {
  Function f;
  if (!functionOf(name, &f))
    raiseHostError("builtin: unknown function '" + name + "'.");
  if (inputCount != 2 || nlhs > 1)
    raiseHostError("builtin " + name +
                   ": the stand-in host serves two operands and one output only.");
  const mxArray* a = inputs[0];
  const mxArray* b = inputs[1];
  if (!servedOperand(f, a) || !servedOperand(f, b))
    raiseHostError("builtin " + name + ": the stand-in host supports full " +
                   (isLogicalFunction(f) ? "" : "real ") +
                   "numeric, logical and char operands only.");
  if (!isScalar(a) && !isScalar(b) && !sameShape(a, b))
    raiseHostError("builtin " + name + ": Matrix dimensions must agree.");

  const mxArray* shapeOf = isScalar(a) ? b : a;
  const size_t count = shapeOf->count;
  if (isLogicalFunction(f)) {
    for (size_t i = 0; i < count; ++i)
      if (std::isnan(realAt(a, i)) || std::isnan(imagAt(a, i)) ||
          std::isnan(realAt(b, i)) || std::isnan(imagAt(b, i)))
        raiseHostError("builtin " + name + ": NaN's cannot be converted to logicals.");
    mxArray* c = createArray(shapeOf->dims, mxLOGICAL_CLASS, false);
    auto* out = static_cast<mxLogical*>(c->real);
    for (size_t i = 0; i < count; ++i)
      out[i] = logicalAt(f, realAt(a, i) != 0.0 || imagAt(a, i) != 0.0,
                         realAt(b, i) != 0.0 || imagAt(b, i) != 0.0);
    plhs[0] = c;
    return;
  }
  if (isBitFunction(f)) {
    bitAnswer(f, name, a, b, plhs, shapeOf);
    return;
  }
  const bool extremum = f == Function::Max || f == Function::Min;
  if (extremum && a->classId == b->classId &&
      (a->classId == mxLOGICAL_CLASS || a->classId == mxCHAR_CLASS)) {
    const mxClassID planted = a->classId == mxLOGICAL_CLASS ? extremumRule().logicalPairs
                                                            : extremumRule().charPairs;
    mxArray* c = createArray(shapeOf->dims, planted, false);
    codesExtremumAnswer(f == Function::Max, a, b, c);
    plhs[0] = c;
    return;
  }
  const mxClassID cls = numericClass(f, name, a, b);
  mxArray* c = createArray(shapeOf->dims, cls, false);
  if (cls == mxDOUBLE_CLASS)
    numericAnswer<double>(f, a, b, c);
  else if (cls == mxSINGLE_CLASS)
    numericAnswer<float>(f, a, b, c);
  else if ((f == Function::Max || f == Function::Min) && a->classId == b->classId)
    integerExtremumAnswer(f == Function::Max, a, b, c);
  else
    integerAnswer(f, a, b, c);
  plhs[0] = c;
}

const std::vector<BuiltinCall>& builtinCalls() { return builtinCallRecord(); }
void setExtremumRule(const ExtremumRule& rule) { extremumRule() = rule; }
void setBuiltinRecording(bool records) { recording() = records; }

}  // namespace kelohost
