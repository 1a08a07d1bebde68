// Command-line tool: kelo OP A B calls the deliverable kelo_OP through the
// stand-in host and prints C. Exit 0 on success, 1 when the call fails,
// 2 for bad usage or a bad operand.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host_operand.h"
#include "kelo_host.h"
#include "operand_literal.h"
#include "result_printer.h"

namespace {

#define KELO_OPERATOR(name, id, family, result) #name,
const char* const kOperators[] = {
#include "gateway/operators.def"
};
#undef KELO_OPERATOR

const char kUsage[] =
    "usage: kelo OP A B\n"
    "  OP    one of the operators, as in kelo_OP: plus minus times ... le\n"
    "  A, B  MATLAB-style literals: 3  -0  2-3i  Inf  NaN  \"[1 2; 3 4]\"\n"
    "        \"[1;2;3]\"  1:6  \"[]\"  \"reshape(1:24, 2, 3, 4)\"  \"zeros(0,3)\"\n"
    "        \"ones(2,1,3)\"  \"single(...)\"  \"int8(...)\"  \"logical(...)\"\n"
    "Calls the plug-in kelo_OP beside this program through the stand-in\n"
    "host and prints C. Exit status: 0 done, 1 the call failed, 2 bad usage\n"
    "or a bad operand.\n";

bool knownOperator(const std::string& op) {
  for (const char* name : kOperators)
    if (op == name) return true;
  return false;
}

// The directory of this executable, where the deliverables are built.
std::string executableDirectory() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string full(path, static_cast<size_t>(length));
  const size_t slash = full.rfind('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

bool parseArgument(const char* text, const char* label, int argument,
                   kelocli::OperandValue* value) {
  kelocli::ParseFailure failure;
  if (kelocli::parseOperand(text, value, &failure)) return true;
  std::fprintf(stderr, "kelo: bad operand %s (argument %d), column %zu: %s.\n",
               label, argument, failure.column, failure.message.c_str());
  std::fprintf(stderr, "  %s\n  %*s^\n", text,
               static_cast<int>(failure.column - 1), "");
  return false;
}

// The route note: set when the plug-in handed the call to the host.
std::string routeNote() {
  for (const kelohost::HostEvent& event : kelohost::hostLog())
    if (event.kind == kelohost::EventKind::CallBuiltin)
      return "from the host's builtin " + event.operatorName;
  return "";
}

int run(const std::string& op, const kelocli::OperandValue& a,
        const kelocli::OperandValue& b) {
  const std::string deliverable = "kelo_" + op;
  kelohost::Plugin plugin;
  std::string error;
  if (!kelohost::loadPlugin(executableDirectory() + "/" + deliverable + ".so",
                            &plugin, &error)) {
    std::fprintf(stderr, "kelo: cannot load %s: %s\n", deliverable.c_str(),
                 error.c_str());
    return 1;
  }
  mxArray* operandA = kelocli::createHostOperand(a);
  mxArray* operandB = kelocli::createHostOperand(b);
  const mxArray* inputs[2] = {operandA, operandB};
  kelohost::CallResult result = kelohost::callPlugin(plugin, 1, 2, inputs);
  int status = 0;
  if (!result.ok) {
    std::fprintf(stderr, "Error using %s: %s\n", deliverable.c_str(),
                 result.message.c_str());
    status = 1;
  } else if (result.outputs.empty() || result.outputs[0] == nullptr) {
    std::fprintf(stderr, "kelo: %s gave no result\n", deliverable.c_str());
    status = 1;
  } else {
    std::fputs(kelocli::describeArray(result.outputs[0], routeNote()).c_str(),
               stdout);
  }
  for (mxArray* output : result.outputs) mxDestroyArray(output);
  mxDestroyArray(operandA);
  mxDestroyArray(operandB);
  kelohost::unloadPlugin(&plugin);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "kelo: expected 3 arguments, got %d\n%s", argc - 1, kUsage);
    return 2;
  }
  if (!knownOperator(argv[1])) {
    std::fprintf(stderr, "kelo: unknown operator '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  kelocli::OperandValue a;
  kelocli::OperandValue b;
  if (!parseArgument(argv[2], "A", 2, &a) || !parseArgument(argv[3], "B", 3, &b))
    return 2;
  return run(argv[1], a, b);
}
