// Stand-in host: its own built-in functions of the KELO_FUNCTION rows,
// reached through mexCallMATLAB("builtin", name, A, B). Written from their
// documented behaviour, for real full double operands (and logical ones for
// and, or, xor) of the same shape or with a 1-by-1 operand, as a host
// without implicit expansion serves them. These answers are the stand-in's
// own: in a real host the delegating deliverables return the host's.
#include <cmath>
#include <cstdlib>
#include <cstring>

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
    case Function::Hypot:
      return false;
  }
  return false;
}

// max and min leave NaN out: the other operand wins, NaN only from two.
double maxOf(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return a < b ? b : a;
}

double minOf(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

// mod takes the sign of the divisor, and mod(x, 0) is x; rem(x, 0) is NaN,
// as fmod gives it. fmod is exact, so the correction by b is the only
// rounding.
double modOf(double a, double b) {
  if (b == 0.0) return a;
  const double r = std::fmod(a, b);
  return r != 0.0 && (r < 0.0) != (b < 0.0) ? r + b : r;
}

double numericAt(Function f, double a, double b) {
  switch (f) {
    case Function::Power: return std::pow(a, b);
    case Function::Max: return maxOf(a, b);
    case Function::Min: return minOf(a, b);
    case Function::Rem: return std::fmod(a, b);
    case Function::Mod: return modOf(a, b);
    case Function::Atan2: return std::atan2(a, b);
    case Function::Hypot: return std::hypot(a, b);
    case Function::And: case Function::Or: case Function::Xor:
      break;  // logical: logicalAt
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
    case Function::Hypot:
      break;  // numeric: numericAt
  }
  std::abort();
}

double valueAt(const mxArray* x, size_t i) {
  const size_t at = isScalar(x) ? 0 : i;
  if (x->classId == mxLOGICAL_CLASS)
    return static_cast<const mxLogical*>(x->real)[at] != 0 ? 1.0 : 0.0;
  return static_cast<const double*>(x->real)[at];
}

bool servedOperand(Function f, const mxArray* x) {
  const bool classServed = x->classId == mxDOUBLE_CLASS ||
                           (isLogicalFunction(f) && x->classId == mxLOGICAL_CLASS);
  return classServed && !x->complex && !x->sparse;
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
    raiseHostError("builtin " + name + ": the stand-in host supports full real " +
                   (isLogicalFunction(f) ? "double or logical" : "double") +
                   " operands only.");
  if (!isScalar(a) && !isScalar(b) && !sameShape(a, b))
    raiseHostError("builtin " + name + ": Matrix dimensions must agree.");

  const mxArray* shapeOf = isScalar(a) ? b : a;
  const size_t count = shapeOf->count;
  if (isLogicalFunction(f)) {
    for (size_t i = 0; i < count; ++i)
      if (std::isnan(valueAt(a, i)) || std::isnan(valueAt(b, i)))
        raiseHostError("builtin " + name + ": NaN's cannot be converted to logicals.");
    mxArray* c = createArray(shapeOf->dims, mxLOGICAL_CLASS, false);
    auto* out = static_cast<mxLogical*>(c->real);
    for (size_t i = 0; i < count; ++i)
      out[i] = logicalAt(f, valueAt(a, i) != 0.0, valueAt(b, i) != 0.0);
    plhs[0] = c;
    return;
  }
  mxArray* c = createArray(shapeOf->dims, mxDOUBLE_CLASS, false);
  auto* out = static_cast<double*>(c->real);
  for (size_t i = 0; i < count; ++i) out[i] = numericAt(f, valueAt(a, i), valueAt(b, i));
  plhs[0] = c;
}

const std::vector<BuiltinCall>& builtinCalls() { return builtinCallRecord(); }
void setBuiltinRecording(bool records) { recording() = records; }

}  // namespace kelohost
