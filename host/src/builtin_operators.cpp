// Stand-in host: its own built-in element-wise operators, reached through
// mexCallMATLAB("builtin", name, A, B). They serve full double operands of
// the same shape or with a 1-by-1 operand, as a host without implicit
// expansion does; complex division uses std::complex (scaled), as hosts do.
#include <complex>
#include <cstdlib>
#include <cstring>

#include "host_state.h"

namespace kelohost {
namespace {

using Complex = std::complex<double>;

// The operators of operators.def, known here by their row's OperatorId.
#define KELO_OPERATOR(op, id, kernel, result) id,
enum class Operator {
#include "gateway/operators.def"
};
#undef KELO_OPERATOR

bool operatorNamed(const std::string& name, Operator* op) {
  struct Row {
    const char* name;
    Operator op;
  };
#define KELO_OPERATOR(op, id, kernel, result) {#op, Operator::id},
  static const Row rows[] = {
#include "gateway/operators.def"
  };
#undef KELO_OPERATOR
  for (const Row& row : rows)
    if (name == row.name) return *op = row.op, true;
  return false;
}

struct OperandView {
  const double* re;
  const double* im;  // null for a real operand
  bool scalar;
};

double realAt(const OperandView& v, size_t i) { return v.re[v.scalar ? 0 : i]; }
double imagAt(const OperandView& v, size_t i) {
  return v.im ? v.im[v.scalar ? 0 : i] : 0.0;
}

[[noreturn]] void noBuiltinFor(const std::string& name) {
  raiseHostError("builtin: the stand-in host has no built-in for '" + name + "'.");
}

// Every operator has its case: a row added to operators.def without one
// warns here at compile time (-Wswitch) and fails loudly at run time.
bool isComparison(Operator op, const std::string& name) {
  switch (op) {
    case Operator::Plus:
    case Operator::Minus:
    case Operator::Times:
    case Operator::Rdivide:
    case Operator::Ldivide:
      return false;
    case Operator::Eq:
    case Operator::Ne:
    case Operator::Gt:
    case Operator::Ge:
    case Operator::Lt:
    case Operator::Le:
      return true;
  }
  noBuiltinFor(name);
}

Complex arithmetic(Operator op, const std::string& name, Complex a, Complex b,
                   bool complex) {
  switch (op) {
    case Operator::Plus:
      return a + b;
    case Operator::Minus:
      return a - b;
    case Operator::Times:
      return complex ? a * b : Complex(a.real() * b.real());
    case Operator::Rdivide:
      return complex ? a / b : Complex(a.real() / b.real());
    case Operator::Ldivide:
      return complex ? b / a : Complex(b.real() / a.real());
    default:
      noBuiltinFor(name);
  }
}

bool comparison(Operator op, const std::string& name, Complex a, Complex b) {
  switch (op) {
    case Operator::Eq:
      return a.real() == b.real() && a.imag() == b.imag();
    case Operator::Ne:
      return !(a.real() == b.real() && a.imag() == b.imag());
    case Operator::Gt:
      return a.real() > b.real();
    case Operator::Ge:
      return a.real() >= b.real();
    case Operator::Lt:
      return a.real() < b.real();
    case Operator::Le:
      return a.real() <= b.real();
    default:
      noBuiltinFor(name);
  }
}

}  // namespace

mxArray* builtinOperator(const std::string& name, const mxArray* a,
                         const mxArray* b) {
  Operator op;
  if (!operatorNamed(name, &op))
    raiseHostError("builtin: unknown operator '" + name + "'.");
  if (a->classId != mxDOUBLE_CLASS || b->classId != mxDOUBLE_CLASS ||
      a->sparse || b->sparse)
    raiseHostError("builtin " + name +
                   ": the stand-in host supports full double operands only.");
  if (!isScalar(a) && !isScalar(b) && !sameShape(a, b))
    raiseHostError("builtin " + name + ": Matrix dimensions must agree.");

  const mxArray* shapeOf = isScalar(a) ? b : a;
  const OperandView va{static_cast<const double*>(a->real),
                       static_cast<const double*>(a->imag), isScalar(a)};
  const OperandView vb{static_cast<const double*>(b->real),
                       static_cast<const double*>(b->imag), isScalar(b)};
  const size_t count = shapeOf->count;
  const bool complex = a->complex || b->complex;

  if (isComparison(op, name)) {
    mxArray* c = createArray(shapeOf->dims, mxLOGICAL_CLASS, false);
    auto* out = static_cast<mxLogical*>(c->real);
    for (size_t i = 0; i < count; ++i)
      out[i] = comparison(op, name, {realAt(va, i), imagAt(va, i)},
                          {realAt(vb, i), imagAt(vb, i)});
    return c;
  }

  mxArray* c = createArray(shapeOf->dims, mxDOUBLE_CLASS, complex);
  auto* re = static_cast<double*>(c->real);
  auto* im = static_cast<double*>(c->imag);
  bool allImagZero = true;
  for (size_t i = 0; i < count; ++i) {
    const Complex r = arithmetic(op, name, {realAt(va, i), imagAt(va, i)},
                                 {realAt(vb, i), imagAt(vb, i)}, complex);
    re[i] = r.real();
    if (complex) {
      im[i] = r.imag();
      allImagZero = allImagZero && r.imag() == 0.0;
    }
  }
  if (complex && allImagZero) {
    // The host hands back a real array when no imaginary part is left.
    std::free(c->imag);
    c->imag = nullptr;
    c->complex = false;
  }
  return c;
}

}  // namespace kelohost
