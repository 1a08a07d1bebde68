// Engine tests: builds a plan inside a host call and keeps a copy of its
// tables, since the host reclaims them when the call ends.
#ifndef KELO_TESTS_PLAN_IN_CALL_H
#define KELO_TESTS_PLAN_IN_CALL_H

#include <string>
#include <vector>

#include "engine/expansion_plan.h"
#include "support/kelo_test_support.h"

namespace kelotest {

struct PlanCopy {
  mwSize dimCount = 0;
  mwSize elementCount = 0;
  Dims lastA, lastB, extentC, lastC, strideA, strideB, counter, rewindA,
      rewindB;
};

inline Dims tableOf(const mwSize* table, mwSize dimCount) {
  return Dims(table, table + dimCount);
}

inline PlanCopy copyOf(const kelo::ExpansionPlan& plan) {
  const mwSize n = plan.dimCount;
  return {n,
          plan.elementCount,
          tableOf(plan.lastA, n),
          tableOf(plan.lastB, n),
          tableOf(plan.extentC, n),
          tableOf(plan.lastC, n),
          tableOf(plan.strideA, n),
          tableOf(plan.strideB, n),
          tableOf(plan.counter, n),
          tableOf(plan.rewindA, n),
          tableOf(plan.rewindB, n)};
}

struct PlanBuild {
  kelohost::CallResult call;
  bool built = false;  // buildExpansionPlan returned
  PlanCopy plan;
};

// Builds the plan of A and B, their dimension counts the vectors' lengths.
inline PlanBuild buildInCall(const Dims& dimsA, const Dims& dimsB) {
  PlanBuild build;
  build.call = inHostCall([&] {
    const kelo::ExpansionPlan plan = kelo::buildExpansionPlan(
        static_cast<mwSize>(dimsA.size()), dimsA.data(),
        static_cast<mwSize>(dimsB.size()), dimsB.data());
    build.built = true;
    build.plan = copyOf(plan);
  });
  return build;
}

// The handles of the log's events of one kind, in order.
inline std::vector<const void*> loggedHandles(kelohost::EventKind kind) {
  std::vector<const void*> handles;
  for (const kelohost::HostEvent& event : kelohost::hostLog())
    if (event.kind == kind) handles.push_back(event.handle);
  return handles;
}

}  // namespace kelotest

#endif
