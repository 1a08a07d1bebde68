// Fuzzing: libFuzzer target for the gateway of all eleven deliverables,
// loaded with dlopen into the stand-in host. A departure aborts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/gateway_checks.h"

namespace {

// One slot per operator, indexed by the numeric value of the Operator enum; filled once at
// start-up and then only read by the test inputs.
kelohost::Plugin plugins[kelofuzz::kOperatorCount];

}  // namespace

// A deliverable that fails to load ends the process with status 2 here, so no input ever runs
// against an empty slot.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < kelofuzz::kOperatorCount; ++i) {
    const std::string path = std::string(KELO_FUZZ_DELIVERABLE_DIR) + "/kelo_" +
        kelofuzz::operatorName(static_cast<kelofuzz::Operator>(i)) + ".so";
    std::string error;
    if (!kelohost::loadPlugin(path, &plugins[i], &error)) {
      std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
      std::exit(2);
    }
  }
  return 0;
}

// Inputs the decoder turns down return 0 like passing ones. On a departure the case and its
// failures are printed first, because abort does not return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelofuzz::GatewayCase gatewayCase;
  if (!kelofuzz::decodeGatewayCase(data, size, &gatewayCase)) return 0;
  const std::vector<std::string> failures = kelofuzz::checkGatewayCase(
      gatewayCase, plugins[static_cast<int>(gatewayCase.op)]);
  if (failures.empty()) return 0;
  std::fprintf(stderr, "gateway: %s\n",
               kelofuzz::describeGatewayCase(gatewayCase).c_str());
  for (const std::string& failure : failures)
    std::fprintf(stderr, "  %s\n", failure.c_str());
  std::abort();
}
