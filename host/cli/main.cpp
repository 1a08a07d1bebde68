// Command-line tool: kelo OP A B calls the deliverable kelo_OP through the
// stand-in host and prints C. Exit 0 on success, 1 when the call fails,
// 2 for bad usage or a bad operand.
#include <cstdio>
#include <cstring>
#include <string>

#include "host_operand.h"
#include "kelo_host.h"
#include "operand_literal.h"
#include "result_printer.h"

namespace {

const char* const kOperators[] = {"plus", "minus", "times", "rdivide",
                                  "ldivide", "eq", "ne", "gt",
                                  "ge", "lt", "le"};

const char kUsage[] =
    "usage: kelo [OPTION]... OP A B\n"
    "  OP    plus minus times rdivide ldivide eq ne gt ge lt le\n"
    "  A, B  MATLAB-style literals: 3  -0  2-3i  Inf  NaN  \"[1 2; 3 4]\"\n"
    "        \"[1;2;3]\"  1:6  \"[]\"  \"reshape(1:24, 2, 3, 4)\"  \"zeros(0,3)\"\n"
    "        \"ones(2,1,3)\"  \"single(...)\"  \"int8(...)\"  \"logical(...)\"\n"
    "Calls the plug-in kelo_OP beside this program through the stand-in\n"
    "host and prints C. Exit status: 0 done, 1 the call failed, 2 bad usage\n"
    "or a bad operand.\n"
    "Options, before OP:\n"
    "  --bits     every double as 0x and its 16 hex digits, a complex\n"
    "             element as 0xRE,0xIM (NaN sign and payload show)\n";

bool knownOperator(const std::string& op) {
  for (const char* name : kOperators)
    if (op == name) return true;
  return false;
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
        const kelocli::OperandValue& b, const kelocli::PrintOptions& options) {
  const std::string deliverable = "kelo_" + op;
  kelohost::Plugin plugin;
  std::string error;
  if (!kelohost::loadPlugin(kelohost::executableDirectory() + "/" + deliverable +
                                kelohost::deliverableSuffix(),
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
    std::fputs(kelocli::describeArray(result.outputs[0], routeNote(), options).c_str(),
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
  kelohost::useBinaryStandardOutput();
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Options come before OP; no operator name starts with '-'.
  kelocli::PrintOptions options;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--bits") == 0) {
      options.bits = true;
    } else {
      std::fprintf(stderr, "kelo: unknown option '%s'\n%s", argv[first], kUsage);
      return 2;
    }
  }
  if (argc - first != 3) {
    std::fprintf(stderr, "kelo: expected 3 arguments, got %d\n%s",
                 argc - first, kUsage);
    return 2;
  }
  if (!knownOperator(argv[first])) {
    std::fprintf(stderr, "kelo: unknown operator '%s'\n%s", argv[first], kUsage);
    return 2;
  }
  kelocli::OperandValue a;
  kelocli::OperandValue b;
  if (!parseArgument(argv[first + 1], "A", first + 1, &a) ||
      !parseArgument(argv[first + 2], "B", first + 2, &b))
    return 2;
  return run(argv[first], a, b, options);
}
