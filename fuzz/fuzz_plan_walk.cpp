// Fuzzing: libFuzzer target for the expansion plan and the broadcast walk.
// Any departure from the reference aborts, which libFuzzer keeps as a finding.
#include <cstdio>
#include <cstdlib>

#include "fuzz/plan_walk_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kelofuzz::PlanCase planCase = kelofuzz::decodePlanCase(data, size);
  const std::vector<std::string> failures = kelofuzz::checkPlanCase(planCase);
  if (failures.empty()) return 0;
  std::fprintf(stderr, "plan and walk: %s\n",
               kelofuzz::describePlanCase(planCase).c_str());
  for (const std::string& failure : failures)
    std::fprintf(stderr, "  %s\n", failure.c_str());
  std::abort();
}
