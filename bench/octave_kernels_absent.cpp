// Benchmarks: stand-in for the liboctave part where Octave's development
// files are not installed; the Octave columns stay empty.
#include "bench/octave_kernels.h"

namespace kelobench {

bool octaveKernelsLinked() { return false; }

std::function<void()> octaveKernel(const OperatorCase&, const Shape&,
                                   const std::vector<double>&,
                                   const std::vector<double>&,
                                   const std::vector<double>&,
                                   const std::vector<double>&) {
  return {};
}

}  // namespace kelobench
