// Gateway tests: what one call of a deliverable asked of the host, read
// from the host log, and the check that a test leaves nothing allocated.
#ifndef KELO_TESTS_GATEWAY_TEST_SUPPORT_H
#define KELO_TESTS_GATEWAY_TEST_SUPPORT_H

#include <string>
#include <utility>
#include <vector>

#include "support/kelo_test_support.h"

namespace kelotest {

// Declared first in a test, so that it runs last: every block and array
// is back to what it was before the test, fixtures and outputs destroyed.
struct NothingLeftAllocated {
  size_t blocks = kelohost::liveBlockCount();
  size_t arrays = kelohost::liveArrayCount();
  ~NothingLeftAllocated() {
    EXPECT_EQ(kelohost::liveBlockCount(), blocks) << "blocks left behind";
    EXPECT_EQ(kelohost::liveArrayCount(), arrays) << "arrays left behind";
  }
};

// What the host had to clean up after the call: the plan's nine tables
// after a successful expansion; arrays only where an error unwound past
// one the plug-in would have destroyed.
inline void expectReclaimed(const kelohost::CallResult& result, size_t blocks,
                            size_t arrays) {
  EXPECT_EQ(result.blocksReclaimed, blocks) << "blocks the host reclaimed";
  EXPECT_EQ(result.arraysReclaimed, arrays) << "arrays the host reclaimed";
}

inline std::vector<kelohost::HostEvent> eventsOf(kelohost::EventKind kind) {
  std::vector<kelohost::HostEvent> events;
  for (const kelohost::HostEvent& event : kelohost::hostLog())
    if (event.kind == kind) events.push_back(event);
  return events;
}

inline size_t countOf(kelohost::EventKind kind) {
  return eventsOf(kind).size();
}

// (operation name, array) of each query or plane fetch, in order.
using Access = std::pair<std::string, const void*>;

inline std::vector<Access> accessesOf(kelohost::EventKind kind) {
  std::vector<Access> accesses;
  for (const kelohost::HostEvent& event : eventsOf(kind))
    accesses.emplace_back(event.name, event.handle);
  return accesses;
}

// Position of the first event of a kind in the log, or the log's size.
inline size_t firstIndexOf(kelohost::EventKind kind) {
  const std::vector<kelohost::HostEvent>& log = kelohost::hostLog();
  size_t i = 0;
  while (i < log.size() && log[i].kind != kind) ++i;
  return i;
}

inline mxArray* arrayOfClass(const Dims& dims, mxClassID classId) {
  if (classId == mxLOGICAL_CLASS)
    return mxCreateLogicalArray(static_cast<mwSize>(dims.size()), dims.data());
  return mxCreateNumericArray(static_cast<mwSize>(dims.size()), dims.data(),
                              classId, mxREAL);
}

// A real double array whose element i is i + 1.
inline mxArray* countingArray(const Dims& dims) {
  size_t count = 1;
  for (mwSize extent : dims) count *= static_cast<size_t>(extent);
  std::vector<double> re(count);
  for (size_t i = 0; i < count; ++i) re[i] = static_cast<double>(i + 1);
  return realArray(dims, re);
}

}  // namespace kelotest

#endif
