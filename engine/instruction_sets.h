// Expansion engine: the instruction sets the walk's block loops are
// compiled for, one row each, and the choice among them, made once per
// call by decideWalk. The baseline copy, compiled for the build's own
// instruction set, serves every walk; each other row is one more copy of
// the block loops, compiled for its target and taken where the processor
// has it and the row serves the walk, so the deliverables still run on
// any processor of their architecture. A new target is one row of
// KELO_WALK_TARGETS; its enumerator, its function attribute, its
// processor check and its name all come from that row.
// KELO_WALK_BASELINE_ONLY (and KELO_WALK_PORTABLE) leave every row out,
// so that the baseline copy runs everywhere.
#ifndef KELO_INSTRUCTION_SETS_H
#define KELO_INSTRUCTION_SETS_H

#include <iterator>

namespace kelo {

// The walks a copy serves.
enum class CopyServes {
  EveryWalk,
  // A logical C that the packed comparisons do not serve: with the x86-64
  // baseline (SSE2) the compiler cannot narrow double comparisons to
  // bytes in vector registers, so those loops stay scalar; SSE4.2 lets
  // them vectorise. Comparisons are exact in either instruction set.
  UnpackedLogical,
};

constexpr bool copyServes(CopyServes serves, bool logicalResult, bool packs) {
  return serves == CopyServes::EveryWalk ||
         (serves == CopyServes::UnpackedLogical && logicalResult && !packs);
}

}  // namespace kelo

// The rows beside the baseline, best first:
//   TARGET(enumerator, target string of the compiler, name printed, serves)
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(KELO_WALK_BASELINE_ONLY) && !defined(KELO_WALK_PORTABLE)
#define KELO_WALK_TARGETS(TARGET) TARGET(Sse42, "sse4.2", "SSE4.2", UnpackedLogical)
// A copy's functions: compiled for the row's target, kept out of line so
// that no code of that target reaches a caller compiled for the baseline.
#define KELO_TARGET_FUNCTION(targetString) __attribute__((noinline, target(targetString)))
#define KELO_PROCESSOR_HAS(targetString) __builtin_cpu_supports(targetString)
#else
#define KELO_WALK_TARGETS(TARGET)
#endif

namespace kelo {

enum class WalkCopy {
  Baseline,
#define KELO_TARGET_ENUMERATOR(copy, target, name, serves) copy,
  KELO_WALK_TARGETS(KELO_TARGET_ENUMERATOR)
#undef KELO_TARGET_ENUMERATOR
};

struct InstructionSet {
  WalkCopy copy;
  const char* name;        // as --explain prints it
  CopyServes serves;
  bool (*processorHas)();  // asked once per call
};

inline bool processorHasBaseline() { return true; }
#define KELO_TARGET_CHECK(copy, target, name, serves) \
  inline bool processorHas##copy() { return KELO_PROCESSOR_HAS(target); }
KELO_WALK_TARGETS(KELO_TARGET_CHECK)
#undef KELO_TARGET_CHECK

inline constexpr InstructionSet kInstructionSets[] = {
#define KELO_TARGET_ROW(copy, target, name, serves) \
  {WalkCopy::copy, name, CopyServes::serves, processorHas##copy},
    KELO_WALK_TARGETS(KELO_TARGET_ROW)
#undef KELO_TARGET_ROW
    {WalkCopy::Baseline, "baseline", CopyServes::EveryWalk, processorHasBaseline},
};

inline const InstructionSet& instructionSetOf(WalkCopy copy) {
  for (const InstructionSet& row : kInstructionSets)
    if (row.copy == copy) return row;
  return kInstructionSets[std::size(kInstructionSets) - 1];
}

inline const char* walkCopyName(WalkCopy copy) { return instructionSetOf(copy).name; }

// Test builds (KELO_RECORD_WALK_STRATEGY) can force a copy, so that one
// test runs every copy this processor has, and record the copy whose
// loops ran; a forced copy that does not serve the walk leaves it to the
// baseline. The deliverables are built without it and keep no state.
#ifdef KELO_RECORD_WALK_STRATEGY
inline int walkCopyForced = -1;
inline int walkCopyRan = -1;
#endif
inline void recordCopyRan(WalkCopy copy) {
#ifdef KELO_RECORD_WALK_STRATEGY
  walkCopyRan = static_cast<int>(copy);
#else
  static_cast<void>(copy);
#endif
}

// The first row that serves the walk and that the processor has. Only the
// baseline serves a strategy that the copies do not hold (inSecondCopy).
inline WalkCopy chooseWalkCopy(bool logicalResult, bool packs, bool strategyInCopies) {
#ifdef KELO_RECORD_WALK_STRATEGY
  if (walkCopyForced >= 0) {
    const InstructionSet& row = instructionSetOf(static_cast<WalkCopy>(walkCopyForced));
    return strategyInCopies && copyServes(row.serves, logicalResult, packs)
               ? row.copy
               : WalkCopy::Baseline;
  }
#endif
  if (!strategyInCopies) return WalkCopy::Baseline;
  for (const InstructionSet& row : kInstructionSets)
    if (copyServes(row.serves, logicalResult, packs) && row.processorHas()) return row.copy;
  return WalkCopy::Baseline;
}

}  // namespace kelo

#endif
