// Stand-in host: the allocator, the call boundary and the plug-in loader
// (libmx). What a call leaves allocated is released when it ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_state.h"
#include "platform_library.h"

namespace kelohost {
namespace {

std::vector<HostEvent>& eventLog() {
  static std::vector<HostEvent> events;
  return events;
}

std::unordered_set<void*>& liveBlocks() {
  static std::unordered_set<void*> blocks;
  return blocks;
}

bool& builtinFailsSilentlyFlag() {
  static bool fails = false;
  return fails;
}

}  // namespace

bool builtinFailsSilently() { return builtinFailsSilentlyFlag(); }

CallState& currentCall() {
  static CallState call;
  return call;
}

void raiseHostError(const std::string& message) {
  if (!currentCall().active) {
    // Outside a call there is no boundary to unwind to.
    std::fprintf(stderr, "kelo host: %s\n", message.c_str());
    std::abort();
  }
  logEvent({EventKind::Error, nullptr, message, "", nullptr, nullptr,
            currentCall().slots ? currentCall().slots[0] : nullptr});
  throw HostError{message};
}

// Only what happens inside a call is logged, so the log stays bounded.
void logEvent(HostEvent event) {
  if (currentCall().active) eventLog().push_back(std::move(event));
}

void noteBuiltinAnswer(size_t index, const mxArray* answer) {
  if (index < eventLog().size() && eventLog()[index].kind == EventKind::CallBuiltin) {
    eventLog()[index].handle = answer;
    eventLog()[index].answeredAt = eventLog().size();
  }
}

void logQuery(const char* name, const mxArray* array) {
  logEvent({EventKind::QueryArray, array, name, "", nullptr, nullptr, nullptr});
}

const void* currentSlot0() {
  const CallState& call = currentCall();
  return call.active && call.slots ? call.slots[0] : nullptr;
}

void logPlane(const char* name, const mxArray* array) {
  logEvent({EventKind::GetPlane, array, name, "", nullptr, nullptr,
            currentSlot0()});
}

const std::vector<HostEvent>& hostLog() { return eventLog(); }
void clearHostLog() {
  eventLog().clear();
  builtinCallRecord().clear();
}
size_t liveBlockCount() { return liveBlocks().size(); }

bool adoptBlock(void* block) {
  if (liveBlocks().erase(block) == 0) return false;
  currentCall().blocks.erase(block);
  return true;
}
void setBuiltinFailsSilently(bool fails) { builtinFailsSilentlyFlag() = fails; }

bool loadPlugin(const std::string& path, Plugin* plugin, std::string* error) {
  void* library = openLibrary(path, error);
  if (library == nullptr) return false;
  void* entry = findSymbol(library, entryPointName());
  if (entry == nullptr) {
    *error = std::string("no ") + entryPointName() + " in " + path;
    closeLibrary(library);
    return false;
  }
  plugin->library = library;
  plugin->entry = reinterpret_cast<void (*)(int, mxArray**, int,
                                            const mxArray**)>(entry);
  plugin->path = path;
  return true;
}

void unloadPlugin(Plugin* plugin) {
  if (plugin->library != nullptr) closeLibrary(plugin->library);
  *plugin = Plugin{};
}

namespace {

// The boundary both entry kinds share: a fresh log and call state, the
// unwinding point of mexErrMsgTxt, then the host's reclaim of every block
// still held and of every array created and not handed back in a slot.
// On success the slots go back to the caller; on error they are dropped.
CallResult runAtBoundary(std::vector<mxArray*>& slots,
                         void (*invoke)(void*), void* context) {
  clearHostLog();
  CallState& call = currentCall();
  call = CallState{};
  call.active = true;
  call.slots = slots.data();

  CallResult result;
  try {
    invoke(context);
    result.ok = true;
  } catch (const HostError& error) {
    result.message = error.message;
  }

  for (void* block : call.blocks) {
    liveBlocks().erase(block);
    std::free(block);
    ++result.blocksReclaimed;
  }
  call.blocks.clear();
  if (result.ok) {
    for (mxArray* answer : slots) call.arrays.erase(answer);
  }
  // What remains was created during the call and not handed back: the host
  // reclaims it, as it discards the outputs of a failed call.
  std::vector<mxArray*> leftovers(call.arrays.begin(), call.arrays.end());
  call.active = false;
  call.slots = nullptr;
  for (mxArray* array : leftovers) {
    mxDestroyArray(array);
    ++result.arraysReclaimed;
  }
  call.arrays.clear();
  if (result.ok) {
    result.outputs = slots;
  } else {
    for (mxArray*& slot : slots) slot = nullptr;
  }
  return result;
}

struct EntryCall {
  const Plugin* plugin;
  int nlhs;
  mxArray** slots;
  int nrhs;
  const mxArray** inputs;
};

void invokeEntry(void* context) {
  const EntryCall& entry = *static_cast<const EntryCall*>(context);
  entry.plugin->entry(entry.nlhs, entry.slots, entry.nrhs, entry.inputs);
}

}  // namespace

CallResult callPlugin(const Plugin& plugin, int nlhs, int nrhs,
                      const mxArray* const* inputs) {
  // The host always offers at least one output slot.
  std::vector<mxArray*> slots(nlhs > 1 ? static_cast<size_t>(nlhs) : 1,
                              nullptr);
  std::vector<const mxArray*> arguments(inputs, inputs + (nrhs > 0 ? nrhs : 0));
  EntryCall entry{&plugin, nlhs, slots.data(), nrhs, arguments.data()};
  return runAtBoundary(slots, invokeEntry, &entry);
}

CallResult runInCall(void (*body)(void*), void* context) {
  // One slot, as for a plug-in, so the log's slot0 has somewhere to look.
  std::vector<mxArray*> slots(1, nullptr);
  CallResult result = runAtBoundary(slots, body, context);
  result.outputs.clear();
  return result;
}

}  // namespace kelohost

extern "C" {

void* mxMalloc(size_t n) {
  // The planes of copies come from here too: the same limit as the
  // host's own arrays.
  if (static_cast<uint64_t>(n) > kelohost::kPlaneByteLimit)
    kelohost::raiseHostError("Out of memory.");
  void* block = std::malloc(n == 0 ? 1 : n);
  if (block == nullptr) kelohost::raiseHostError("Out of memory.");
  std::memset(block, 0xA5, n == 0 ? 1 : n);
  kelohost::liveBlocks().insert(block);
  kelohost::CallState& call = kelohost::currentCall();
  if (call.active) call.blocks.insert(block);
  kelohost::logEvent({kelohost::EventKind::Malloc, block, "", "", nullptr,
                      nullptr, nullptr});
  return block;
}

void* mxCalloc(size_t n, size_t size) {
  size_t bytes = 0;
  if (__builtin_mul_overflow(n, size, &bytes))
    kelohost::raiseHostError("Out of memory.");
  void* block = mxMalloc(bytes);
  std::memset(block, 0, bytes);
  return block;
}

void mxFree(void* block) {
  if (block == nullptr) return;
  kelohost::logEvent({kelohost::EventKind::Free, block, "", "", nullptr,
                      nullptr, nullptr});
  if (kelohost::liveBlocks().erase(block) == 0) {
    if (kelohost::freeArrayPlane(block)) return;
    kelohost::raiseHostError("mxFree: not a block from mxMalloc.");
  }
  kelohost::currentCall().blocks.erase(block);
  std::free(block);
}

}  // extern "C"
