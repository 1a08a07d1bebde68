// Fuzzing: checks of the expansion plan and the broadcast walk against the
// naive reference, run inside a host call for the allocator and errors.
#include "fuzz/plan_walk_checks.h"

#include <functional>
#include <limits>
#include <memory>

#include "engine/broadcast_walk.h"
#include "engine/expansion_plan.h"
#include "fuzz/fuzz_input.h"
#include "kelo_host.h"

namespace kelofuzz {
namespace {

// Larger results are checked as plans only.
constexpr uint64_t kWalkLimit = uint64_t{1} << 16;
constexpr size_t kTableCount = 9;
constexpr size_t kReportLimit = 8;

struct Failures {
  std::vector<std::string> messages;
  void add(const std::string& message) {
    if (messages.size() < kReportLimit) messages.push_back(message);
  }
};

// The plan's tables, copied inside the call: the host reclaims them after.
struct PlanSnapshot {
  uint64_t dimCount = 0;
  uint64_t elementCount = 0;
  Dims lastA, lastB, extentC, lastC, strideA, strideB, counter, rewindA,
      rewindB;
  Dims counterAfterWalk;
};

Dims copyTable(const mwSize* table, mwSize dimCount) {
  return Dims(table, table + dimCount);
}

PlanSnapshot snapshotOf(const kelo::ExpansionPlan& plan) {
  PlanSnapshot s;
  s.dimCount = static_cast<uint64_t>(plan.dimCount);
  s.elementCount = static_cast<uint64_t>(plan.elementCount);
  s.lastA = copyTable(plan.lastA, plan.dimCount);
  s.lastB = copyTable(plan.lastB, plan.dimCount);
  s.extentC = copyTable(plan.extentC, plan.dimCount);
  s.lastC = copyTable(plan.lastC, plan.dimCount);
  s.strideA = copyTable(plan.strideA, plan.dimCount);
  s.strideB = copyTable(plan.strideB, plan.dimCount);
  s.counter = copyTable(plan.counter, plan.dimCount);
  s.rewindA = copyTable(plan.rewindA, plan.dimCount);
  s.rewindB = copyTable(plan.rewindB, plan.dimCount);
  return s;
}

// Element i of an operand holds i in its real plane and -i - 0.5 in its
// imaginary plane, so every value the walk hands over names its position.
// A plane is exactly as long as the operand (ASan sees any overrun); an
// operand too large to hold is only ever paired with an empty C, and gets
// a plane of length 0 that must never be read.
struct OperandPlanes {
  std::unique_ptr<double[]> re;
  std::unique_ptr<double[]> im;
};

OperandPlanes makePlanes(const Dims& dims) {
  uint64_t count = elementCountOf(dims);
  if (count > kWalkLimit) count = 0;
  OperandPlanes planes{std::make_unique<double[]>(count),
                       std::make_unique<double[]>(count)};
  for (uint64_t i = 0; i < count; ++i) {
    planes.re[i] = static_cast<double>(i);
    planes.im[i] = -static_cast<double>(i) - 0.5;
  }
  return planes;
}

struct Visit {
  double reA, imA, reB, imB;
};

// C as the walk wrote it, with one guard element past its end.
struct WalkRecord {
  bool ran = false;
  std::vector<Visit> visits;
  std::vector<double> reC, imC;
  std::vector<mxLogical> logicalC;
};

constexpr double kGuard = -12345.25;
constexpr mxLogical kGuardByte = 0xA5;

bool parityOf(double reA, double reB) {
  return ((static_cast<uint64_t>(reA) + static_cast<uint64_t>(reB)) & 1) != 0;
}

template <bool complexA, bool complexB, bool logicalC>
void walkWith(kelo::ExpansionPlan& plan, const OperandPlanes& a,
              const OperandPlanes& b, WalkRecord* record) {
  const size_t count = static_cast<size_t>(plan.elementCount);
  record->visits.reserve(count);
  const kelo::OperandCursor cursorA{a.re.get(), complexA ? a.im.get() : nullptr};
  const kelo::OperandCursor cursorB{b.re.get(), complexB ? b.im.get() : nullptr};
  std::vector<Visit>* visits = &record->visits;
  if constexpr (logicalC) {
    record->logicalC.assign(count + 1, kGuardByte);
    const kelo::ResultCursor<mxLogical> c{record->logicalC.data(), nullptr,
                                          nullptr};
    kelo::broadcastWalk<complexA, complexB, false>(
        plan, cursorA, cursorB, c,
        [visits](double reA, double imA, double reB, double imB) {
          visits->push_back({reA, imA, reB, imB});
          return parityOf(reA, reB);
        });
  } else {
    constexpr bool complexC = complexA || complexB;
    record->reC.assign(count + 1, kGuard);
    if (complexC) record->imC.assign(count + 1, kGuard);
    const kelo::ResultCursor<double> c{record->reC.data(),
                                       complexC ? record->imC.data() : nullptr,
                                       nullptr};
    kelo::broadcastWalk<complexA, complexB, complexC>(
        plan, cursorA, cursorB, c,
        [visits](double reA, double imA, double reB, double imB) {
          visits->push_back({reA, imA, reB, imB});
          return kelo::ComplexParts{reA, reB};
        });
  }
  record->ran = true;
}

template <bool logicalC>
void walkCase(const PlanCase& pc, kelo::ExpansionPlan& plan,
              const OperandPlanes& a, const OperandPlanes& b,
              WalkRecord* record) {
  if (!pc.complexA && !pc.complexB) walkWith<false, false, logicalC>(plan, a, b, record);
  if (!pc.complexA && pc.complexB) walkWith<false, true, logicalC>(plan, a, b, record);
  if (pc.complexA && !pc.complexB) walkWith<true, false, logicalC>(plan, a, b, record);
  if (pc.complexA && pc.complexB) walkWith<true, true, logicalC>(plan, a, b, record);
}

// Strides and rewinds are never negative: exact in 64 bits unless the
// product overflows, which multiplyOverflows says.
bool fitsHostType(uint64_t value) {
  return value <= static_cast<uint64_t>(std::numeric_limits<mwSize>::max());
}

std::string at(const char* table, size_t d) {
  return std::string(table) + "[" + std::to_string(d) + "]";
}

// The tables of one operand: last index, stride (the product of the padded
// extents below d) and rewind (stride times last index). A stride or
// rewind beyond the host type can only belong to an operand with an
// extent of 0, whose values the walk never uses, so only the values the
// type can hold are held to the formula; the rewind of an extent of 0 is
// never used either.
void checkOperandTables(const char* name, const Dims& dims, const Dims& last,
                        const Dims& stride, const Dims& rewind,
                        Failures* failures) {
  uint64_t exactStride = 1;
  bool strideKnown = true;
  for (size_t d = 0; d < last.size(); ++d) {
    const uint64_t extent = paddedExtent(dims, d);
    if (last[d] != static_cast<mwSize>(extent - 1))
      failures->add(at("last", d) + " of " + name + " is not its extent - 1");
    if (strideKnown && stride[d] != static_cast<mwSize>(exactStride))
      failures->add(at("stride", d) + " of " + name + " is " +
                    std::to_string(static_cast<int64_t>(stride[d])) +
                    ", not " + std::to_string(static_cast<int64_t>(exactStride)));
    uint64_t exactRewind = 0;
    if (strideKnown && extent >= 1 &&
        !multiplyOverflows(exactStride, extent - 1, &exactRewind)) {
      if (fitsHostType(exactRewind) && rewind[d] != static_cast<mwSize>(exactRewind))
        failures->add(at("rewind", d) + " of " + name + " is not stride * last");
    }
    if (extent == 0) {
      exactStride = 0;
      strideKnown = true;
    } else if (strideKnown) {
      strideKnown = !multiplyOverflows(exactStride, extent, &exactStride) &&
                    fitsHostType(exactStride);
    }
  }
}

void checkPlanTables(const PlanCase& pc, const ReferenceShape& ref,
                     const PlanSnapshot& s, Failures* failures) {
  const size_t dimCount = ref.extentC.size();
  if (s.dimCount != dimCount) {
    failures->add("dimCount is " + std::to_string(s.dimCount) + ", not " +
                  std::to_string(dimCount));
    return;
  }
  if (s.elementCount != ref.elementCount)
    failures->add("elementCount is " + std::to_string(s.elementCount) +
                  ", not " + std::to_string(ref.elementCount));
  for (size_t d = 0; d < dimCount; ++d) {
    if (s.extentC[d] != ref.extentC[d])
      failures->add(at("extentC", d) + " is " +
                    std::to_string(static_cast<uint64_t>(s.extentC[d])) + ", not " +
                    std::to_string(static_cast<uint64_t>(ref.extentC[d])));
    if (s.lastC[d] != static_cast<mwSize>(ref.extentC[d] - 1))
      failures->add(at("lastC", d) + " is not extentC - 1");
    if (s.counter[d] != 0) failures->add(at("counter", d) + " does not start at 0");
  }
  checkOperandTables("A", pc.dimsA, s.lastA, s.strideA, s.rewindA, failures);
  checkOperandTables("B", pc.dimsB, s.lastB, s.strideB, s.rewindB, failures);
}

std::string elementText(uint64_t k) { return "element " + std::to_string(k) + " of C"; }

// Every element visited once, in C's storage order, with the values at the
// reference positions in A and B, written at its own place in C. A complex
// C's long run may be written one plane at a time (engine/run_loops.h),
// which evaluates each of its elements once per plane: there the visits
// come out of order, at most two per element, and C's planes, which hold
// the positions read, show that each element read its own.
void checkWalk(const PlanCase& pc, const ReferenceShape& ref,
               const PlanSnapshot& s, const WalkRecord& w, Failures* failures) {
  const uint64_t count = ref.elementCount;
  const bool planesHoldPositions = !pc.logicalC && !w.imC.empty();
  const bool inOrder = w.visits.size() == count;
  if (!inOrder && !(planesHoldPositions && w.visits.size() > count &&
                    w.visits.size() <= 2 * count)) {
    failures->add("the walk visited " + std::to_string(w.visits.size()) +
                  " elements, not " + std::to_string(count));
    return;
  }
  for (const Visit& v : w.visits) {
    if (pc.complexA && v.imA != -v.reA - 0.5)
      failures->add("a visit's imaginary position of A left its real one");
    if (pc.complexB && v.imB != -v.reB - 0.5)
      failures->add("a visit's imaginary position of B left its real one");
  }
  for (uint64_t k = 0; k < count; ++k) {
    const double expectA = static_cast<double>(operandOffset(ref.extentC, pc.dimsA, k));
    const double expectB = static_cast<double>(operandOffset(ref.extentC, pc.dimsB, k));
    if (inOrder) {
      const Visit& v = w.visits[k];
      if (v.reA != expectA || v.reB != expectB)
        failures->add(elementText(k) + " read A[" + std::to_string(v.reA) + "] and B[" +
                      std::to_string(v.reB) + "], not A[" + std::to_string(expectA) +
                      "] and B[" + std::to_string(expectB) + "]");
    }
    if (pc.logicalC) {
      if (w.logicalC[k] != (parityOf(expectA, expectB) ? 1 : 0))
        failures->add(elementText(k) + " holds the wrong byte");
    } else {
      if (w.reC[k] != expectA) failures->add(elementText(k) + ": real plane out of step");
      if (!w.imC.empty() && w.imC[k] != expectB)
        failures->add(elementText(k) + ": imaginary plane out of step");
    }
  }
  if (pc.logicalC ? w.logicalC[count] != kGuardByte
                  : (w.reC[count] != kGuard || (!w.imC.empty() && w.imC[count] != kGuard)))
    failures->add("the walk wrote past the end of C");
  for (size_t d = 0; d < s.counterAfterWalk.size(); ++d)
    if (s.counterAfterWalk[d] != 0) failures->add(at("counter", d) + " is not 0 after the walk");
}

// The host's log of the call: nine tables obtained; on an error all nine
// freed in the same order before the message, and nothing else asked.
void checkScratchBlocks(const kelohost::CallResult& result,
                        const std::vector<kelohost::HostEvent>& log,
                        Failures* failures) {
  std::vector<const void*> obtained, freed;
  size_t errors = 0, others = 0;
  for (const kelohost::HostEvent& event : log) {
    if (event.kind == kelohost::EventKind::Malloc) {
      if (!freed.empty() || errors > 0) ++others;
      obtained.push_back(event.handle);
    } else if (event.kind == kelohost::EventKind::Free) {
      if (errors > 0) ++others;
      freed.push_back(event.handle);
    } else if (event.kind == kelohost::EventKind::Error) {
      ++errors;
    } else {
      ++others;
    }
  }
  if (obtained.size() != kTableCount)
    failures->add("the plan obtained " + std::to_string(obtained.size()) +
                  " blocks, not 9");
  if (others > 0) failures->add("the plan asked the host for something else or out of order");
  if (result.ok) {
    if (!freed.empty()) failures->add("a successful plan freed its own tables");
    if (result.blocksReclaimed != obtained.size())
      failures->add("the host did not reclaim the plan's tables");
  } else {
    if (freed != obtained) failures->add("the tables were not all freed in the order obtained");
    if (result.blocksReclaimed != 0)
      failures->add("the host reclaimed " + std::to_string(result.blocksReclaimed) +
                    " blocks the plan should have freed");
    if (errors != 1) failures->add("the error was not raised exactly once");
  }
}

// The plan runs inside a host call, as in a plug-in: callPlugin gives it
// the allocator, the error boundary, the log and the reclaiming of blocks.
// The entry point reaches the body of the call through this pointer.
const std::function<void()>* bodyOfCall = nullptr;

void runBodyOfCall(int, mxArray**, int, const mxArray**) { (*bodyOfCall)(); }

kelohost::CallResult runInHostCall(const std::function<void()>& body) {
  bodyOfCall = &body;
  kelohost::Plugin plugin;
  plugin.entry = &runBodyOfCall;
  const kelohost::CallResult result = kelohost::callPlugin(plugin, 0, 0, nullptr);
  bodyOfCall = nullptr;
  return result;
}

}  // namespace

PlanCase decodePlanCase(const uint8_t* data, size_t size) {
  FuzzInput in{data, size, 0};
  const uint8_t counts = takeByte(in);
  const uint8_t mode = takeByte(in);
  PlanCase pc;
  pc.dimsA.resize(2 + (counts & 0x0F) % 9);
  pc.dimsB.resize(2 + (counts >> 4) % 9);
  pc.complexA = (mode & 1) != 0;
  pc.complexB = (mode & 2) != 0;
  pc.logicalC = (mode & 4) != 0;
  for (mwSize& extent : pc.dimsA) extent = takeExtent(in);
  for (mwSize& extent : pc.dimsB) extent = takeExtent(in);
  return pc;
}

std::string describePlanCase(const PlanCase& pc) {
  return "A " + describeDims(pc.dimsA) + (pc.complexA ? " complex" : " real") +
         ", B " + describeDims(pc.dimsB) + (pc.complexB ? " complex" : " real") +
         (pc.logicalC ? ", logical C" : ", double C");
}

std::vector<std::string> checkPlanCase(const PlanCase& pc) {
  Failures failures;
  const ReferenceShape ref = referenceShape(pc.dimsA, pc.dimsB);
  const bool walkable = ref.outcome == ShapeOutcome::Fits && ref.elementCount <= kWalkLimit;
  const OperandPlanes planesA = walkable ? makePlanes(pc.dimsA) : OperandPlanes{};
  const OperandPlanes planesB = walkable ? makePlanes(pc.dimsB) : OperandPlanes{};
  PlanSnapshot snapshot;
  WalkRecord walk;
  const size_t blocksBefore = kelohost::liveBlockCount();

  const kelohost::CallResult result = runInHostCall([&] {
    kelo::ExpansionPlan plan = kelo::buildExpansionPlan(
        static_cast<mwSize>(pc.dimsA.size()), pc.dimsA.data(),
        static_cast<mwSize>(pc.dimsB.size()), pc.dimsB.data());
    snapshot = snapshotOf(plan);
    if (!walkable) return;
    if (pc.logicalC) {
      walkCase<true>(pc, plan, planesA, planesB, &walk);
    } else {
      walkCase<false>(pc, plan, planesA, planesB, &walk);
    }
    snapshot.counterAfterWalk = copyTable(plan.counter, plan.dimCount);
  });

  const char* expectedError =
      ref.outcome == ShapeOutcome::Incompatible ? "Array dimensions are not appropriate."
      : ref.outcome == ShapeOutcome::TooManyElements ? "Result has too many elements."
                                                     : nullptr;
  if (expectedError != nullptr) {
    if (result.ok) failures.add(std::string("no error; expected \"") + expectedError + "\"");
    else if (result.message != expectedError)
      failures.add("error \"" + result.message + "\"; expected \"" + expectedError + "\"");
  } else if (!result.ok) {
    failures.add("unexpected error \"" + result.message + "\"");
  } else {
    checkPlanTables(pc, ref, snapshot, &failures);
    if (walkable) checkWalk(pc, ref, snapshot, walk, &failures);
  }
  checkScratchBlocks(result, kelohost::hostLog(), &failures);
  if (kelohost::liveBlockCount() != blocksBefore)
    failures.add("scratch blocks outlived the call");
  return failures.messages;
}

}  // namespace kelofuzz
