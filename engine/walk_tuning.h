// Expansion engine: the walk's tuning constants, each the one place of
// its value. Every "short", "long" and "fits" the walk's strategies test
// is one of these or a fact of the packed back-end (kPackedWidth,
// kTabledColumnMax, packsWholeRuns: packed_sse2.h, packed_none.h);
// the loops' fits (block_loops.h) read them.
#ifndef KELO_WALK_TUNING_H
#define KELO_WALK_TUNING_H

#include <cstddef>

namespace kelo {

// Runs of 2 up to this length get loop instances of their own, the
// length a constant, so the compiler unrolls them: below about 5 the
// loop's own cost per run outweighs its elements. Each length is one more
// instance of every walk, so this bounds the deliverables' compile time.
constexpr std::ptrdiff_t kFixedLengthMax = 4;

// A row pass (a run repeated along the row axis) of at most this many
// elements is short: the odometer step after it would cost as much as
// the pass, so such passes are listed in a tile instead.
constexpr std::ptrdiff_t kShortPass = 64;

// Row passes per tile: two tables of this many offsets (8 KB) stay in the
// first-level cache, and a tile of 512 passes moves the odometer rarely
// enough that its cost vanishes.
constexpr std::ptrdiff_t kTilePasses = 512;

// A tile needs at least this many passes: with one, it is a sheet.
constexpr std::ptrdiff_t kTileMinPasses = 2;

// A column against a row needs at least this many rows: as many as one
// packed comparison of the SSE2 back-end takes (its kPackedWidth), and
// enough for a held column to vectorise across them.
constexpr std::ptrdiff_t kColumnMinRows = 16;

// A column against a row whose column moves from row pass to row pass
// fills its lane table again each pass (kTabledColumnMax pairs of lanes
// a row), as costly as comparing some 30 rows by it: against the sheets
// it took 1.35 times their time at 16 rows a pass, 1.18 at 30, and 0.83
// at 32; so each fill must serve two groups of kColumnMinRows rows.
constexpr std::ptrdiff_t kTabledColumnRefillRows = 2 * kColumnMinRows;

// Rows of a held run of 2 (one pair of doubles) up to this count are
// unrolled: a constant row count lets the whole pass stay in registers.
constexpr std::ptrdiff_t kHeldRowsUnrolledMax = 4;

// Rows repeating one operand's run of any length up to kRepeatedRunMax,
// against the other running on unbroken through the row pass: the held
// run is copied end to end into a block of at most kRepeatedRunBlock
// elements (1 KB a plane, in the first-level cache), and the pass is
// written block by block as one run in which both operands move, which
// the compiler vectorises (and comparisons pack) whatever the run's
// length. Longer runs are vectorised well on their own.
constexpr std::ptrdiff_t kRepeatedRunMax = 32;
constexpr std::ptrdiff_t kRepeatedRunBlock = 128;
// The copy is made once per row pass: passes of at least this many
// elements keep it to a quarter of the pass's work at most.
constexpr std::ptrdiff_t kRepeatedRunMinPass = 4 * kRepeatedRunBlock;

// Complex C: a run of at least kPlaneBlock elements in which a moving
// operand's plane lies at the offset of one of C's planes within a 4 KB
// page (to kPageOffsetNear bytes) is written one plane at a time, blocks
// of kPlaneBlock elements (1 KB a plane, in the first-level cache)
// each, its real parts then its imaginary parts (see applyRun). A block
// spans more stores than the processor holds pending, so the second
// pass's loads never meet the first's stores; on shorter runs the two
// loops' set-up would cost more than the stall they avoid.
constexpr std::ptrdiff_t kPageBytes = 4096;
constexpr std::ptrdiff_t kPageOffsetNear = 64;
constexpr std::ptrdiff_t kPlaneBlock = 128;

}  // namespace kelo

#endif
