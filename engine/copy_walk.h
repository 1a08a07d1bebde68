// Expansion engine: the expansion copy. Writes one operand's plane out in
// C's shape and storage order, reading the operand in place through the
// plan's strides: pure data movement, for elements of 1, 2, 4 or 8 bytes.
#ifndef KELO_COPY_WALK_H
#define KELO_COPY_WALK_H

#include "engine/expansion_plan.h"

namespace kelo {

// One operand's tables in the plan (lastA, strideA, rewindA or B's).
struct CopySource {
  const mwSize* last;
  const mwSize* stride;
  const mwSize* rewind;
};

inline CopySource copySourceA(const ExpansionPlan& plan) {
  return {plan.lastA, plan.strideA, plan.rewindA};
}

inline CopySource copySourceB(const ExpansionPlan& plan) {
  return {plan.lastB, plan.strideB, plan.rewindB};
}

// True when the operand already has C's shape: it moves along every
// dimension of C (extents 0 and 1 included, as last = extent - 1).
inline bool hasResultShape(const ExpansionPlan& plan, const CopySource& source) {
  for (mwSize d = 0; d < plan.dimCount; ++d)
    if (source.last[d] != plan.lastC[d]) return false;
  return true;
}

// The leading dimensions that one inner run covers: those along which the
// operand moves contiguously, or those along which it is held, whichever
// the first dimension of C longer than 1 shows. Dimensions of extent 1 in
// C join either kind. The operand's strides are products of its own
// extents, so moving along consecutive dimensions is reading contiguously.
struct CopyRun {
  mwSize length;     // elements of C per run
  mwSize firstOuter; // first dimension the odometer moves
  bool moving;       // the operand runs along with C (else one value held)
};

inline CopyRun copyRunOf(const ExpansionPlan& plan, const CopySource& source) {
  CopyRun run{1, 0, true};
  bool kindKnown = false;
  for (; run.firstOuter < plan.dimCount; ++run.firstOuter) {
    const mwSize d = run.firstOuter;
    if (plan.extentC[d] == 1) continue;
    const bool moves = source.last[d] != 0;
    if (!kindKnown) {
      run.moving = moves;
      kindKnown = true;
    } else if (moves != run.moving) {
      break;
    }
    run.length *= plan.extentC[d];
  }
  return run;
}

// to[c] = from[pos(c)] for every c of C in storage order, where pos(c) is
// the operand's element under c (held dimensions pinned to index 0). The
// odometer is the plan's counter table, left at 0 as the walk found it.
// Nothing is read or written for an empty C.
template <typename Word>
void copyExpanded(ExpansionPlan& plan, const CopySource& source,
                  const Word* from, Word* to) {
  if (plan.elementCount == 0) return;
  const CopyRun run = copyRunOf(plan, source);
  for (;;) {
    if (run.moving) {
      for (mwSize i = 0; i < run.length; ++i) to[i] = from[i];
    } else {
      const Word value = *from;
      for (mwSize i = 0; i < run.length; ++i) to[i] = value;
    }
    to += run.length;
    mwSize d = run.firstOuter;
    for (; d < plan.dimCount; ++d) {
      if (plan.counter[d] != plan.lastC[d]) {
        ++plan.counter[d];
        if (source.last[d] != 0) from += source.stride[d];
        break;
      }
      plan.counter[d] = 0;
      if (source.last[d] != 0) from -= source.rewind[d];
    }
    if (d == plan.dimCount) return;
  }
}

}  // namespace kelo

#endif
