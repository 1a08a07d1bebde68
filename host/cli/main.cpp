// Command-line tool: kelo [OPTION]... OP A B calls the deliverable kelo_OP
// through the stand-in host and prints C. Exit 0 on success; 1 when the
// call fails, memory runs out or the result cannot be written; 2 for bad
// usage or a bad operand.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "host_operand.h"
#include "kelo_host.h"
#include "message_text.h"
#include "operand_literal.h"
#include "result_printer.h"
#include "walk_explain.h"

namespace {

// The operators and the functions that delegate to the host.
#define KELO_OPERATOR(name, id, family, result) #name,
#define KELO_FUNCTION(name, id) #name,
const char* const kOperators[] = {
#include "gateway/operators.def"
};
#undef KELO_FUNCTION
#undef KELO_OPERATOR

const char kUsage[] =
    "usage: kelo [OPTION]... OP A B\n"
    "  OP   "
#define KELO_OPERATOR(name, id, family, result) " " #name
#define KELO_FUNCTION(name, id) " " #name
#include "gateway/operators.def"
#undef KELO_FUNCTION
#undef KELO_OPERATOR
    "\n"
    "  A, B  MATLAB-style literals: 3  -0  2-3i  Inf  NaN  \"[1 2; 3 4]\"\n"
    "        \"[1;2;3]\"  1:6  \"[]\"  \"reshape(1:24, 2, 3, 4)\"  \"zeros(0,3)\"\n"
    "        \"ones(2,1,3)\"; \"single(...)\", \"int8(...)\" ... \"uint64(...)\",\n"
    "        \"logical(...)\" and \"char(...)\" make operands of those classes,\n"
    "        which the stand-in host's builtins answer by MATLAB's class rules\n"
    "Calls the plug-in kelo_OP beside this program through the stand-in\n"
    "host and prints C. Exit status: 0 done; 1 the call failed, memory ran\n"
    "out or the output could not be written; 2 bad usage or a bad operand.\n"
    "Options, before OP (-h, --help: this text):\n"
    "  --bits     every double as 0x and its 16 hex digits, a complex\n"
    "             element as 0xRE,0xIM (NaN sign and payload show)\n"
    "  --summary  size, class and the first and last 3 elements only\n"
    "  --explain  the call's route: the walk's plan and strategy, or what is\n"
    "             copied before the host's builtin answers; C is not computed\n";

bool knownOperator(const std::string& op) {
  for (const char* name : kOperators)
    if (op == name) return true;
  return false;
}

// Opens the deliverable, built beside this executable.
bool loadDeliverable(const std::string& deliverable, kelohost::Plugin* plugin,
                     std::string* error) {
  return kelohost::loadPlugin(kelohost::executableDirectory() + "/" +
                                  deliverable + kelohost::deliverableSuffix(),
                              plugin, error);
}

bool parseArgument(const char* text, const char* label, int argument,
                   kelocli::OperandValue* value) {
  kelocli::ParseFailure failure;
  if (kelocli::parseOperand(text, value, &failure)) return true;
  const std::string message = std::string("kelo: bad operand ") + label +
                              " (argument " + std::to_string(argument) +
                              "), column " + std::to_string(failure.column) +
                              ": " + failure.message + ".\n" +
                              kelocli::pointAt(text, failure.column);
  std::fputs(message.c_str(), stderr);
  return false;
}

// The route note: set when C is the answer of a builtin the plug-in
// called (kelo_max's first call asks the host small questions of its own).
// An answer destroyed after it was given was not C, whatever C's address.
std::string routeNote(const mxArray* C) {
  const std::vector<kelohost::HostEvent>& log = kelohost::hostLog();
  std::string note;
  size_t answeredAt = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].handle != C) continue;
    if (log[i].kind == kelohost::EventKind::CallBuiltin) {
      note = "from the host's builtin " + log[i].operatorName;
      answeredAt = log[i].answeredAt;
    } else if (log[i].kind == kelohost::EventKind::DestroyArray && i >= answeredAt) {
      note.clear();
    }
  }
  return note;
}

// Flushes standard output; on failure says so and gives false.
bool flushedOutput(int error) {
  if (error == 0 && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  if (error == 0) error = errno;
  std::fprintf(stderr, "kelo: cannot write to standard output: %s\n",
               error ? std::strerror(error) : "write failed");
  return false;
}

// The parsed operands are released once the host holds them, so that
// only one copy of each is alive during the call.
int run(const std::string& op, kelocli::OperandValue* a,
        kelocli::OperandValue* b, const kelocli::PrintOptions& options) {
  const std::string deliverable = "kelo_" + op;
  kelohost::Plugin plugin;
  std::string error;
  if (!loadDeliverable(deliverable, &plugin, &error)) {
    std::fprintf(stderr, "kelo: cannot load %s: %s\n", deliverable.c_str(),
                 error.c_str());
    return 1;
  }
  mxArray* operandA = kelocli::createHostOperand(*a);
  *a = kelocli::OperandValue{};
  mxArray* operandB = kelocli::createHostOperand(*b);
  *b = kelocli::OperandValue{};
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
    kelocli::TextSink sink;
    sink.file = stdout;
    kelocli::printArray(result.outputs[0], routeNote(result.outputs[0]), options, &sink);
    kelocli::finishText(&sink);
    if (!flushedOutput(sink.error)) status = 1;
  }
  for (mxArray* output : result.outputs) mxDestroyArray(output);
  mxDestroyArray(operandA);
  mxDestroyArray(operandB);
  kelohost::unloadPlugin(&plugin);
  return status;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "kelo: %s\n%s", message.c_str(), kUsage);
  return 2;
}

int runTool(int argc, char** argv) {
  kelohost::useBinaryStandardStreams();
  // Options come before OP; no operator name starts with '-'.
  kelocli::PrintOptions options;
  bool explain = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--bits") == 0) {
      options.bits = true;
    } else if (std::strcmp(argv[first], "--summary") == 0) {
      options.summary = true;
    } else if (std::strcmp(argv[first], "--explain") == 0) {
      explain = true;
    } else if (std::strcmp(argv[first], "--help") == 0 ||
               std::strcmp(argv[first], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return flushedOutput(0) ? 0 : 1;
    } else {
      return usageError("unknown option '" + kelocli::escapedText(argv[first]) + "'");
    }
  }
  if (argc - first != 3)
    return usageError("expected 3 arguments, got " + std::to_string(argc - first));
  if (!knownOperator(argv[first]))
    return usageError("unknown operator '" + kelocli::escapedText(argv[first]) + "'");
  kelocli::OperandValue a;
  kelocli::OperandValue b;
  if (!parseArgument(argv[first + 1], "A", first + 1, &a) ||
      !parseArgument(argv[first + 2], "B", first + 2, &b))
    return 2;
  if (explain) {
    const int status = kelocli::explainWalk(argv[first], a, b);
    return flushedOutput(0) ? status : 1;
  }
  return run(argv[first], &a, &b, options);
}

}  // namespace

// The tool is not a plug-in: an exception here is the tool's own failure,
// and running out of memory anywhere ends it with a message, not an abort.
int main(int argc, char** argv) {
  try {
    return runTool(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("kelo: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kelo: %s\n", failure.what());
  }
  return 1;
}
