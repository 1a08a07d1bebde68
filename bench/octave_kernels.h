// Benchmarks: GNU Octave's own array operators (liboctave) on the same
// operands, as one opaque call per result, for the side-by-side figures.
#ifndef KELO_OCTAVE_KERNELS_H
#define KELO_OCTAVE_KERNELS_H

#include <functional>
#include <vector>

#include "bench/bench_cases.h"

namespace kelobench {

// A callable that computes A op B once with liboctave's broadcasting
// operators and drops the result; empty when liboctave is not linked.
std::function<void()> octaveKernel(const OperatorCase& opCase,
                                   const Shape& shape,
                                   const std::vector<double>& reA,
                                   const std::vector<double>& imA,
                                   const std::vector<double>& reB,
                                   const std::vector<double>& imB);

bool octaveKernelsLinked();

}  // namespace kelobench

#endif
