// Engine tests: the recording walks of recording_walk.h, each instance
// compiled here alone.
#include "engine/recording_walk.h"

#include "engine/broadcast_walk.h"

namespace kelotest {

namespace {

// Pairs the broadcast walk with two element functions that log their four inputs, then return a
// value from which a test can tell which elements of A and B were read. Both append through a
// pointer to the caller's vector, so even a copied function object adds to the same log, in the
// order of application.
struct RecordingElement {
  std::vector<Seen>* seen;
  kelo::ComplexParts operator()(double ra, double ia, double rb, double ib) const {
    seen->push_back({ra, ia, rb, ib});
    // With planes that hold their own indices, reading A's element 2 and B's element 1 yields 2 +
    // 1i.
    return kelo::ComplexParts{ra, rb};
  }
};

struct RecordingComparison {
  std::vector<Seen>* seen;
  bool operator()(double ra, double ia, double rb, double ib) const {
    seen->push_back({ra, ia, rb, ib});
    // Strict, so equal values or a NaN give false.
    return ra < rb;
  }
};

}  // namespace

template <bool complexA, bool complexB>
void walkRecording(kelo::ExpansionPlan& plan, kelo::OperandCursor a, kelo::OperandCursor b,
                   kelo::ResultCursor<double> c, std::vector<Seen>& seen) {
  // C is complex as soon as one operand is.
  kelo::broadcastWalk<complexA, complexB, complexA || complexB>(plan, a, b, c,
                                                                RecordingElement{&seen});
}

template <bool complexA, bool complexB>
void walkRecordingLogical(kelo::ExpansionPlan& plan, kelo::OperandCursor a,
                          kelo::OperandCursor b, kelo::ResultCursor<mxLogical> c,
                          std::vector<Seen>& seen) {
  // A logical C has no imaginary plane, even for complex operands.
  kelo::broadcastWalk<complexA, complexB, false>(plan, a, b, c, RecordingComparison{&seen});
}

// The template bodies are visible only here, so a combination not instantiated below would fail to
// link in the tests.
#define KELO_RECORDING_WALKS(complexA, complexB)                                     \
  template void walkRecording<complexA, complexB>(                                   \
      kelo::ExpansionPlan&, kelo::OperandCursor, kelo::OperandCursor,                \
      kelo::ResultCursor<double>, std::vector<Seen>&);                               \
  template void walkRecordingLogical<complexA, complexB>(                            \
      kelo::ExpansionPlan&, kelo::OperandCursor, kelo::OperandCursor,                \
      kelo::ResultCursor<mxLogical>, std::vector<Seen>&);
KELO_RECORDING_WALKS(false, false)
KELO_RECORDING_WALKS(false, true)
KELO_RECORDING_WALKS(true, false)
KELO_RECORDING_WALKS(true, true)
#undef KELO_RECORDING_WALKS

}  // namespace kelotest
