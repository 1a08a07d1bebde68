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

enum class Family { Arithmetic, Comparison };

struct OperandView {
  const double* re;
  const double* im;  // null for a real operand
  bool scalar;
};

double realAt(const OperandView& v, size_t i) { return v.re[v.scalar ? 0 : i]; }
double imagAt(const OperandView& v, size_t i) {
  return v.im ? v.im[v.scalar ? 0 : i] : 0.0;
}

Complex arithmetic(const std::string& name, Complex a, Complex b, bool complex) {
  if (name == "plus") return a + b;
  if (name == "minus") return a - b;
  if (name == "times") {
    if (!complex) return a.real() * b.real();
    return a * b;
  }
  if (name == "rdivide") return complex ? a / b : Complex(a.real() / b.real());
  return complex ? b / a : Complex(b.real() / a.real());  // ldivide
}

bool comparison(const std::string& name, Complex a, Complex b) {
  if (name == "eq") return a.real() == b.real() && a.imag() == b.imag();
  if (name == "ne") return !(a.real() == b.real() && a.imag() == b.imag());
  if (name == "gt") return a.real() > b.real();
  if (name == "ge") return a.real() >= b.real();
  if (name == "lt") return a.real() < b.real();
  return a.real() <= b.real();  // le
}

bool familyOf(const std::string& name, Family* family) {
  // Double results are the arithmetic operators, logical the relational.
  struct Row {
    const char* name;
    Family family;
  };
#define KELO_OPERATOR(op, id, kernels, result) \
  {#op, std::string(#result) == "Double" ? Family::Arithmetic : Family::Comparison},
  static const Row rows[] = {
#include "gateway/operators.def"
  };
#undef KELO_OPERATOR
  for (const Row& row : rows)
    if (name == row.name) return *family = row.family, true;
  return false;
}

}  // namespace

mxArray* builtinOperator(const std::string& name, const mxArray* a,
                         const mxArray* b) {
  Family family;
  if (!familyOf(name, &family))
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

  if (family == Family::Comparison) {
    mxArray* c = createArray(shapeOf->dims, mxLOGICAL_CLASS, false);
    auto* out = static_cast<mxLogical*>(c->real);
    for (size_t i = 0; i < count; ++i)
      out[i] = comparison(name, {realAt(va, i), imagAt(va, i)},
                          {realAt(vb, i), imagAt(vb, i)});
    return c;
  }

  mxArray* c = createArray(shapeOf->dims, mxDOUBLE_CLASS, complex);
  auto* re = static_cast<double*>(c->real);
  auto* im = static_cast<double*>(c->imag);
  bool allImagZero = true;
  for (size_t i = 0; i < count; ++i) {
    const Complex r = arithmetic(name, {realAt(va, i), imagAt(va, i)},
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
