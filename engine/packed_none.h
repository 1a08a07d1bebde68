// Expansion engine, packed back-end for processors without one: no packed
// comparisons, so the walk never chooses a packed strategy and every loop
// is scalar. The declarations are the interface every back-end defines
// (packed_sse2.h: SSE2); the walk names them only in branches that this
// back-end never compiles, so they have no definitions here.
//   compareSixteen:       C[k] = A[moveA k] ? B[moveB k], k < 16
//   compareSixteenBothParts: C[k] = A[k] ? B[k], k < 16, both planes (eq, ne)
//   compareSixteenInTile: sixteen elements of a tile of whole runs
//   compareSixteenRows:   C[r L + i] = inner[i] ? outer[r], r < 16, i < L
//   compareSixteenAgainstPattern: C[k] = moving[k] ? pattern[k mod 2P], k < 16
//   compareSixteenRowsByTable: compareSixteenRows, L known at run time
#ifndef KELO_PACKED_NONE_H
#define KELO_PACKED_NONE_H

#include <cstddef>

#include "boundary/host_boundary.h"
#include "engine/element_types.h"
#include "engine/walk_cursors.h"
#include "engine/walk_tuning.h"

namespace kelo {

constexpr bool kPackedComparisons = false;

// The back-end's constants (see packed_sse2.h), here those of no packing:
// one element per comparison, no column tabled, no run packed whole.
constexpr std::ptrdiff_t kPackedWidth = 1;
constexpr std::ptrdiff_t kTabledColumnMax = 0;
constexpr bool packsWholeRuns(std::ptrdiff_t) { return false; }

struct PackedPair {
  double lane[2];
};

PackedPair packedHeld(double value);

template <Relation relation, bool moveA, bool moveB>
void compareSixteen(const double* reA, const double* reB, PackedPair heldA,
                    PackedPair heldB, mxLogical* c);

template <Relation relation, bool imagA, bool imagB>
void compareSixteenBothParts(PlanesAt a, PlanesAt b, mxLogical* c);

template <Relation relation, bool moveA, bool moveB, std::ptrdiff_t length,
          bool followsA, bool followsB, bool imagA, bool imagB>
void compareSixteenInTile(PlanesAt a, PlanesAt b, const std::ptrdiff_t* tileA,
                          const std::ptrdiff_t* tileB, mxLogical* c,
                          std::ptrdiff_t runs = 16 / length);

template <Relation relation, bool innerIsA, std::ptrdiff_t length>
void compareSixteenRows(const PackedPair* innerPairs, const double* outer,
                        mxLogical* c);

template <std::ptrdiff_t length>
void loadInnerPairs(const double* inner, PackedPair* innerPairs);

template <Relation relation, bool movingIsA, int pairs>
void compareSixteenAgainstPattern(const double* moving, const PackedPair* pattern,
                                  mxLogical* c);

PackedPair packedPairAt(const double* pos);

// No column is tabled: the lanes hold nothing.
struct ColumnLanes {
  std::ptrdiff_t length;
};

void fillLanePositions(std::ptrdiff_t length, ColumnLanes& lanes);
void fillColumnLanes(const double* inner, ColumnLanes& lanes);

template <Relation relation, bool innerIsA>
void compareSixteenRowsByTable(const ColumnLanes& lanes, const double* outer,
                               mxLogical* c);

}  // namespace kelo

#endif
