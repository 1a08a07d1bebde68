// Stand-in host: what tests and the command-line tool see of the host.
// Loads deliverables, calls them at a call boundary, and keeps a log.
#ifndef KELO_HOST_H
#define KELO_HOST_H

#include <string>
#include <vector>

#include "mex.h"

namespace kelohost {

// One opened deliverable.
struct Plugin {
  void* library = nullptr;
  void (*entry)(int, mxArray**, int, const mxArray**) = nullptr;
  std::string path;
};

// Opens a deliverable and finds its mexFunction; false with a message when
// either fails.
bool loadPlugin(const std::string& path, Plugin* plugin, std::string* error);
void unloadPlugin(Plugin* plugin);

// What differs between platforms for a program of the stand-in host:
// the file suffix of a deliverable (".mexa64", ".mexw64", ".mexw32" as
// MATLAB names them; ".so" or ".dll" where MATLAB has no name), the folder
// of the running executable ("." when unknown), and standard output and
// error written byte for byte (no "\r\n" on Windows).
const char* deliverableSuffix();
std::string executableDirectory();
void useBinaryStandardStreams();

// The answer of one call. On success `outputs` holds max(nlhs, 1) slots
// (a slot the plug-in left empty is nullptr); the caller owns them.
struct CallResult {
  bool ok = false;
  std::string message;           // the error message when !ok
  std::vector<mxArray*> outputs;
  size_t blocksReclaimed = 0;    // mxMalloc blocks the host freed at the end
  size_t arraysReclaimed = 0;    // temporaries the host destroyed at the end
};

// Calls the plug-in as the host would: output slots, inputs, the error
// boundary, and the release of what the call left behind.
CallResult callPlugin(const Plugin& plugin, int nlhs, int nrhs,
                      const mxArray* const* inputs);

// Runs body(context) at the same call boundary as callPlugin, for code
// that is not a loaded deliverable (engine tests, fuzzing): mexErrMsgTxt
// unwinds to here and what the body left allocated is reclaimed. The log
// starts afresh; `outputs` stays empty, and an array the body created and
// did not destroy counts in arraysReclaimed.
CallResult runInCall(void (*body)(void*), void* context);

// Everything the plug-in asked of the host, in order, for tests.
enum class EventKind {
  Malloc,
  Free,
  CreateArray,
  DestroyArray,
  GetPlane,       // mxGetPr, mxGetPi or mxGetLogicals
  QueryArray,     // dimension, class and complexity queries
  CallBuiltin,
  Error
};

struct HostEvent {
  EventKind kind;
  const void* handle = nullptr;   // block or array concerned (CallBuiltin: its answer)
  std::string name;               // query or function name, error text
  std::string operatorName;       // CallBuiltin: the operator asked for
  const void* operandA = nullptr; // CallBuiltin: the operand handles
  const void* operandB = nullptr;
  const void* slot0 = nullptr;    // first output slot when the event happened
  size_t answeredAt = 0;          // CallBuiltin: the log's length when it answered
};

const std::vector<HostEvent>& hostLog();
void clearHostLog();

// Live counts across the whole process.
size_t liveBlockCount();
size_t liveArrayCount();

// Test hooks.
void setSparse(mxArray* array, bool sparse);
// When set, mexCallMATLAB reports failure (status 1) without an answer and
// without raising, as a broken host might.
void setBuiltinFailsSilently(bool fails);

// The rule of the stand-in's builtin max and min for floating-point
// operands. The default: NaN left out, of -0 and +0 the first operand, of
// two NaNs the second. Tests plant others (a NaN that wins, one fixed NaN
// for every pair, +0 whatever the function) to see what the deliverables
// do under a host that answers differently.
enum class ZeroPairAnswer { First, Second, Ordered, PlusZero };
enum class NanPairAnswer { First, Second, Canonical };
struct ExtremumRule {
  bool nanLeftOut = true;
  ZeroPairAnswer zeros = ZeroPairAnswer::First;
  NanPairAnswer nans = NanPairAnswer::Second;
  // The class of the answer on two logical or two char operands: the
  // stand-in answers the codes' max or min in double, like plus; tests
  // plant logical or char (Octave answers a logical pair in logical), or
  // a class the deliverables do not write.
  mxClassID logicalPairs = mxDOUBLE_CLASS;
  mxClassID charPairs = mxDOUBLE_CLASS;
  // Chars compared as signed codes, the answer still the unsigned code
  // (Octave's order for its 8-bit chars).
  bool charsSigned = false;
};
void setExtremumRule(const ExtremumRule& rule);

// A copy of an array as a builtin received it: class, shape and the bytes
// of each plane (imag empty for a real array).
struct RecordedArray {
  mxClassID classId;
  bool complex;
  std::vector<mwSize> dims;
  std::vector<unsigned char> real;
  std::vector<unsigned char> imag;
};

// One call of mexCallMATLAB("builtin", name, inputs...) as the host
// received it: the outputs asked for and the input handles after the name;
// with recording on, copies of those inputs, taken before the builtin
// answers or raises.
struct BuiltinCall {
  std::string functionName;
  int outputCount = 0;
  std::vector<const void*> inputs;
  std::vector<RecordedArray> copies;
};

// The builtin calls of the last plug-in call, in order; kept past its end
// and started afresh with the next call, as the log is.
const std::vector<BuiltinCall>& builtinCalls();
void setBuiltinRecording(bool records);

// Creates a full array of any class from the bytes of its planes (imag may
// be null); elementSizeOfClass gives the bytes per element.
mxArray* makeArray(const std::vector<mwSize>& dims, mxClassID classId,
                   const std::vector<unsigned char>& real,
                   const std::vector<unsigned char>* imag = nullptr);
size_t elementSizeOfClass(mxClassID classId);

// Creates a full double array from planes (imag may be null).
mxArray* makeDoubleArray(const std::vector<mwSize>& dims,
                         const std::vector<double>& real,
                         const std::vector<double>* imag = nullptr);

}  // namespace kelohost

#endif
