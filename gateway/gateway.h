// Gateway: the entry routine every deliverable runs, bound at compile time
// to one operator row and the kernel that row names. Checks the call, routes it, creates C
// and runs the walk with the kernel's element function inlined.
#ifndef KELO_GATEWAY_H
#define KELO_GATEWAY_H

#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "gateway/collapse_to_real.h"
#include "gateway/delegating_route.h"
#include "boundary/host_boundary.h"
#include "gateway/operator_rows.h"
#include "gateway/route.h"

namespace kelo {

// Planes are fetched real first, then imaginary, and only where complex.
template <bool complex>
inline OperandCursor fetchOperand(const mxArray* operand) {
  OperandCursor cursor{mxGetPr(operand), nullptr};
  if constexpr (complex) cursor.imagPos = mxGetPi(operand);
  return cursor;
}

// The expansion route after the plan: one instance per operator and case.
template <OperatorId id, typename Kernel, ComplexityCase cc>
void expandInto(ExpansionPlan& plan, mxArray* plhs[], const mxArray* A,
                const mxArray* B) {
  constexpr bool complexA = isComplexA(cc);
  constexpr bool complexB = isComplexB(cc);
  const KernelElement<Kernel, cc> element{};
  if constexpr (operatorSpecOf<id>().resultClass == ResultClass::Logical) {
    mxArray* C = mxCreateLogicalArray(plan.dimCount, plan.extentC);
    plhs[0] = C;
    const ResultCursor<mxLogical> c{mxGetLogicals(C), nullptr, nullptr};
    const OperandCursor a = fetchOperand<complexA>(A);
    const OperandCursor b = fetchOperand<complexB>(B);
    // The ordered comparisons read real parts only, in every case: every
    // case takes the real walk over the real planes, with the same
    // decision (the traits of every case are the same) and the same
    // bytes, so that the deliverable compiles one walk instead of four.
    if constexpr (packableRelation(RelationOf<Kernel>::value,
                                   ComplexityCase::ComplexComplex) != Relation::None) {
      broadcastWalk<false, false, false>(plan, OperandCursor{a.realPos, nullptr},
                                         OperandCursor{b.realPos, nullptr}, c,
                                         KernelElement<Kernel, ComplexityCase::RealReal>{});
    } else {
      broadcastWalk<complexA, complexB, false>(plan, a, b, c, element);
    }
  } else {
    constexpr bool complexC = cc != ComplexityCase::RealReal;
    mxArray* C = mxCreateNumericArray(plan.dimCount, plan.extentC,
                                      mxDOUBLE_CLASS,
                                      complexC ? mxCOMPLEX : mxREAL);
    plhs[0] = C;
    double* const realStart = mxGetPr(C);
    double* const imagStart = complexC ? mxGetPi(C) : nullptr;
    const ResultCursor<double> c{realStart, imagStart, nullptr};
    const OperandCursor a = fetchOperand<complexA>(A);
    const OperandCursor b = fetchOperand<complexB>(B);
    broadcastWalk<complexA, complexB, complexC>(plan, a, b, c, element);
    if constexpr (cc == ComplexityCase::ComplexComplex)
      collapseToReal(realStart, imagStart, plan.dimCount, plan.extentC,
                     plan.elementCount, &plhs[0]);
  }
}

template <OperatorId id, typename Kernel = typename KernelOf<id>::type>
void runGateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  constexpr const char* operatorName = operatorSpecOf<id>().operatorName;
  if (nrhs != 2) mexErrMsgTxt("Incorrect number of inputs.");
  if (nlhs > 1) mexErrMsgTxt("Too many output arguments.");
  const mxArray* const A = prhs[0];
  const mxArray* const B = prhs[1];

  const mwSize dimCountA = mxGetNumberOfDimensions(A);
  const mwSize dimCountB = mxGetNumberOfDimensions(B);
  const mwSize* const dimsA = mxGetDimensions(A);
  const mwSize* const dimsB = mxGetDimensions(B);
  const bool doubleB = mxGetClassID(B) == mxDOUBLE_CLASS;
  if (!needsExpansion(dimCountA, dimsA, dimCountB, dimsB)) {
    callBuiltin(operatorName, plhs, A, B);
    return;
  }
  // A pair the kernels do not read (another class on either side) still
  // expands: by copy, with the host's own operator on the equal-shaped
  // pair, since a host without expansion refuses the pair as given. A
  // sparse operand stays with the host unchanged.
  if (!doubleB || !readableAsFullDoubles(A, B)) {
    if (mxIsSparse(A) || mxIsSparse(B))
      callBuiltin(operatorName, plhs, A, B);
    else
      runDelegatingGateway(operatorName, nlhs, plhs, nrhs, prhs);
    return;
  }

  ExpansionPlan plan = buildExpansionPlan(dimCountA, dimsA, dimCountB, dimsB);
  const bool complexA = mxIsComplex(A);
  const bool complexB = mxIsComplex(B);
  if (!complexA && !complexB) {
    expandInto<id, Kernel, ComplexityCase::RealReal>(plan, plhs, A, B);
  } else if (!complexA) {
    expandInto<id, Kernel, ComplexityCase::RealComplex>(plan, plhs, A, B);
  } else if (!complexB) {
    expandInto<id, Kernel, ComplexityCase::ComplexReal>(plan, plhs, A, B);
  } else {
    expandInto<id, Kernel, ComplexityCase::ComplexComplex>(plan, plhs, A, B);
  }
}

}  // namespace kelo

// A deliverable's whole source: its mexFunction, the gateway bound to the
// row of OperatorId `id`.
#define KELO_DELIVERABLE(id)                                                   \
  extern "C" KELO_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, \
                                          const mxArray* prhs[]) {             \
    kelo::runGateway<kelo::OperatorId::id>(nlhs, plhs, nrhs, prhs);            \
  }

#endif
