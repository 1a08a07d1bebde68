// Stand-in host: state shared by its translation units.
// One process-wide store of arrays and blocks, and the call in progress.
#ifndef KELO_HOST_STATE_H
#define KELO_HOST_STATE_H

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "kelo_host.h"

struct mxArray_tag {
  mxClassID classId;
  bool complex;
  bool sparse;
  std::vector<mwSize> dims;
  size_t count;        // product of dims
  size_t elementSize;  // bytes per element of one plane
  void* real;
  void* imag;          // null unless complex
};

namespace kelohost {

// Thrown by mexErrMsgTxt and by host failures; caught only at the call
// boundary, so it unwinds through the plug-in without the plug-in seeing it.
struct HostError {
  std::string message;
};

[[noreturn]] void raiseHostError(const std::string& message);

// The host's memory limit for one plane or one allocator block: 4 GiB,
// written in 64 bits so that it also compiles where size_t has 32.
// Lazily committed pages would let a huge block "succeed" and then exhaust
// the machine while it is poisoned; a real host ends the call instead.
constexpr uint64_t kPlaneByteLimit = uint64_t{1} << 32;

struct CallState {
  bool active = false;
  mxArray** slots = nullptr;
  std::unordered_set<void*> blocks;       // mxMalloc blocks of this call
  std::unordered_set<mxArray*> arrays;    // arrays created during this call
};

CallState& currentCall();
// setBuiltinFailsSilently's switch, read by mexCallMATLAB in libmex.
bool builtinFailsSilently();
void logEvent(HostEvent event);
// The answer of the builtin call logged as event `index`, kept as that
// event's handle, so that a caller can tell the host's answer from an
// array the plug-in made.
void noteBuiltinAnswer(size_t index, const mxArray* answer);
void logQuery(const char* name, const mxArray* array);
// The first output slot of the call in progress (null outside a call), so
// the log shows when the plug-in stored its answer there.
const void* currentSlot0();
// A plane fetch, logged with the first output slot at that moment.
void logPlane(const char* name, const mxArray* array);

// Host-side creation used by the builtin operators as well.
mxArray* createArray(const std::vector<mwSize>& dims, mxClassID classId,
                     bool complex);
bool isScalar(const mxArray* array);

// mxSetData and its kin: a live mxMalloc block passes to an array, leaving
// the allocator's and the call's lists; false when it is no such block.
bool adoptBlock(void* block);
// mxFree of a plane of a live array (the API lets a plug-in free the plane
// it replaces): true when the block was one, now freed.
bool freeArrayPlane(void* block);
bool sameShape(const mxArray* a, const mxArray* b);

// The host's own operators on double arrays, same shape or one scalar.
mxArray* builtinOperator(const std::string& name, const mxArray* a,
                         const mxArray* b);

// The stand-in's own functions of the KELO_FUNCTION rows, and the record
// of every builtin call (builtin_functions.cpp).
bool isHostFunction(const std::string& name);
void builtinFunction(const std::string& name, int nlhs, mxArray* plhs[],
                     int inputCount, mxArray* const inputs[]);
std::vector<BuiltinCall>& builtinCallRecord();
void noteBuiltinCall(const std::string& name, int nlhs, int inputCount,
                     mxArray* const inputs[]);

}  // namespace kelohost

#endif
