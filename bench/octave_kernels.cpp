// Benchmarks: GNU Octave's broadcasting operators from liboctave. NDArray
// and ComplexNDArray operators fall back to Octave's bsxfun loop whenever
// the shapes differ, which is what `a + b` runs in the interpreter.
#include <complex>
#include <string>

#include <octave/oct-cmplx.h>
#include <octave/CNDArray.h>
#include <octave/dNDArray.h>
#include <octave/boolNDArray.h>
#include <octave/lo-error.h>
#include <octave/mx-cnda-nda.h>
#include <octave/mx-nda-cnda.h>

#include <benchmark/benchmark.h>

#include "bench/octave_kernels.h"

namespace kelobench {
namespace {

// Octave warns about "automatic broadcasting" on every call; the handler
// of the interpreter drops it, so the benchmark does too.
void ignoreWarning(const char*, const char*, ...) {}

dim_vector dimVector(const std::vector<long>& dims) {
  dim_vector dv;
  dv.resize(static_cast<int>(dims.size()));
  for (size_t d = 0; d < dims.size(); ++d) dv(static_cast<int>(d)) = dims[d];
  return dv;
}

NDArray realArray(const std::vector<long>& dims, const std::vector<double>& re) {
  NDArray array(dimVector(dims));
  double* data = array.fortran_vec();
  for (size_t i = 0; i < re.size(); ++i) data[i] = re[i];
  return array;
}

ComplexNDArray complexArray(const std::vector<long>& dims,
                            const std::vector<double>& re,
                            const std::vector<double>& im) {
  ComplexNDArray array(dimVector(dims));
  Complex* data = array.fortran_vec();
  for (size_t i = 0; i < re.size(); ++i) data[i] = Complex(re[i], im[i]);
  return array;
}

template <typename X, typename Y>
std::function<void()> bindOperator(const std::string& op, const X& a, const Y& b) {
  // Each result is kept alive only long enough to be observed.
  if (op == "plus")
    return [a, b] { auto r = a + b; benchmark::DoNotOptimize(r.data()); };
  if (op == "times")
    return [a, b] { auto r = product(a, b); benchmark::DoNotOptimize(r.data()); };
  if (op == "rdivide")
    return [a, b] { auto r = quotient(a, b); benchmark::DoNotOptimize(r.data()); };
  if (op == "gt")
    return [a, b] { auto r = mx_el_gt(a, b); benchmark::DoNotOptimize(r.data()); };
  if (op == "eq")
    return [a, b] { auto r = mx_el_eq(a, b); benchmark::DoNotOptimize(r.data()); };
  return {};
}

}  // namespace

bool octaveKernelsLinked() { return true; }

std::function<void()> octaveKernel(const OperatorCase& opCase,
                                   const Shape& shape,
                                   const std::vector<double>& reA,
                                   const std::vector<double>& imA,
                                   const std::vector<double>& reB,
                                   const std::vector<double>& imB) {
  set_liboctave_warning_with_id_handler(ignoreWarning);
  const std::string op = opCase.op;
  if (!opCase.complexA && !opCase.complexB)
    return bindOperator(op, realArray(shape.dimsA, reA), realArray(shape.dimsB, reB));
  if (!opCase.complexA)
    return bindOperator(op, realArray(shape.dimsA, reA),
                complexArray(shape.dimsB, reB, imB));
  if (!opCase.complexB)
    return bindOperator(op, complexArray(shape.dimsA, reA, imA),
                realArray(shape.dimsB, reB));
  return bindOperator(op, complexArray(shape.dimsA, reA, imA),
              complexArray(shape.dimsB, reB, imB));
}

}  // namespace kelobench
