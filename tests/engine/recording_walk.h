// Engine tests: the walk with element functions that record every
// application, in every complexity case, compiled once (recording_walk.cpp)
// for the tests that check what the walk visits and where it stores, so
// that none of those tests compiles the walk itself.
#ifndef KELO_TESTS_RECORDING_WALK_H
#define KELO_TESTS_RECORDING_WALK_H

#include <vector>

#include "boundary/host_boundary.h"
#include "engine/expansion_plan.h"
#include "engine/walk_cursors.h"

namespace kelotest {

// The four values one application of the element function received.
struct Seen {
  double reA, imA, reB, imB;
};

// broadcastWalk with C = Re A + i Re B (Re A alone where C is real, that
// is where both operands are), every application appended to `seen`.
template <bool complexA, bool complexB>
void walkRecording(kelo::ExpansionPlan& plan, kelo::OperandCursor a, kelo::OperandCursor b,
                   kelo::ResultCursor<double> c, std::vector<Seen>& seen);

// The same with a logical C of Re A < Re B.
template <bool complexA, bool complexB>
void walkRecordingLogical(kelo::ExpansionPlan& plan, kelo::OperandCursor a,
                          kelo::OperandCursor b, kelo::ResultCursor<mxLogical> c,
                          std::vector<Seen>& seen);

}  // namespace kelotest

#endif
