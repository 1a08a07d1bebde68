// Expansion engine: a row pass in which one operand repeats the same run
// in every row while the other runs on unbroken, for runs of any length up
// to kRepeatedRunMax. The repeated run is copied end to end into a block
// once per pass; the pass is then written block by block as one run in
// which both operands move. Each element of C is f of the same two values
// as element by element, so the bits are the same.
#ifndef KELO_REPEATED_RUN_LOOPS_H
#define KELO_REPEATED_RUN_LOOPS_H

#include <cstddef>

#include "engine/compiler_hints.h"
#include "engine/run_loops.h"
#include "engine/walk_cursors.h"
#include "engine/walk_tuning.h"

namespace kelo {

// The run of `length` values of one plane from `run` on, copied end to end
// into `block` as often as whole copies fit; returns the block's length.
KELO_WALK_INLINE std::ptrdiff_t copyRunEndToEnd(const double* run, std::ptrdiff_t length,
                                                double* __restrict block) {
  const std::ptrdiff_t blockLength = (kRepeatedRunBlock / length) * length;
  for (std::ptrdiff_t k = 0; k < blockLength; k += length)
    for (std::ptrdiff_t i = 0; i < length; ++i) block[k + i] = run[i];
  return blockLength;
}

// The block of the repeated run: both planes where its operand is complex.
template <bool complex>
struct RepeatedRunBlock {
  double re[kRepeatedRunBlock];
  double im[complex ? kRepeatedRunBlock : 1];
};

// One row pass of `elements` elements of C (whole runs): the repeated
// operand's run from `repeated` on, the other's values from `moving` on.
// holdsB: B's run repeats.
template <bool complexA, bool complexB, bool complexC, bool holdsB, RowLoop rows,
          typename ElementC, typename ElementFunction>
KELO_WALK_INLINE void applyPassAgainstRepeatedRun(OperandCursor moving,
                                                  OperandCursor repeated,
                                                  std::ptrdiff_t length, ElementC* reC,
                                                  double* imC, std::ptrdiff_t elements,
                                                  ElementFunction element) {
  constexpr bool complexRepeated = holdsB ? complexB : complexA;
  RepeatedRunBlock<complexRepeated> block;
  const std::ptrdiff_t blockLength = copyRunEndToEnd(repeated.realPos, length, block.re);
  if constexpr (complexRepeated) copyRunEndToEnd(repeated.imagPos, length, block.im);
  const OperandCursor fromBlock{block.re, complexRepeated ? block.im : nullptr};
  for (std::ptrdiff_t k = 0; k < elements; k += blockLength) {
    const std::ptrdiff_t n = elements - k < blockLength ? elements - k : blockLength;
    const OperandCursor movingHere = offsetBy<holdsB ? complexA : complexB>(moving, k);
    const OperandCursor a = holdsB ? movingHere : fromBlock;
    const OperandCursor b = holdsB ? fromBlock : movingHere;
    applyRun<complexA, complexB, complexC, true, true, rows>(
        a.realPos, a.imagPos, b.realPos, b.imagPos, reC + k,
        complexC ? imC + k : nullptr, reC + k + n, element);
  }
}

}  // namespace kelo

#endif
