// Engine tests: shapes and the walk strategy each must get, for the
// element functions whose traits decide it. Every strategy appears, and
// every tuning threshold with shapes just below, at and just above it.
#ifndef KELO_TESTS_STRATEGY_SHAPES_H
#define KELO_TESTS_STRATEGY_SHAPES_H

#include "engine/walk_strategy.h"
#include "support/kelo_test_support.h"

namespace kelotest {

// The element functions whose traits differ: plus of real operands and
// plus of complex ones (hold runs and columns), plus of a complex operand
// and a real one (runs only), gt of real operands (packs), eq of complex
// operands (neither).
enum class Traits { RealPlus, ComplexPlus, MixedPlus, RealGt, ComplexEq };

struct StrategyCase {
  Dims a, b;
  Traits traits;
  kelo::WalkStrategy strategy;
  const char* why;
};

using S = kelo::WalkStrategy;
using T = Traits;

inline const StrategyCase kStrategyCases[] = {
    // Sheets, and the plain rows of each strategy's neighbours.
    {{1000, 1}, {1, 1000}, T::RealPlus, S::Sheets, "S1: a long run, A held along rows"},
    {{4, 1}, {1, 5}, T::RealPlus, S::Sheets, "a row pass with nothing above it"},
    {{5, 3, 4}, {5, 1, 4}, T::RealPlus, S::TileOfPasses,
     "a run of 5 is one past the fixed lengths: no held rows"},
    // TileOfHeldRows: fixed lengths 2 to 4 (kFixedLengthMax).
    {{2, 3, 4}, {2, 1, 4}, T::RealPlus, S::TileOfHeldRowsB, "runs of 2, B's held"},
    {{4, 3, 4}, {4, 1, 4}, T::RealPlus, S::TileOfHeldRowsB, "a run of exactly 4"},
    {{3, 1, 4}, {3, 5, 4}, T::RealPlus, S::TileOfHeldRowsA, "A's run held"},
    {{2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}, T::RealPlus, S::TileOfHeldRowsB,
     "S8, the tile stops where its passes would pass 512"},
    {{2, 5, 4}, {2, 1, 4}, T::RealPlus, S::TileOfHeldRowsB,
     "rows of 2 one past the unrolled counts (kHeldRowsUnrolledMax)"},
    {{2, 4, 4}, {2, 1, 4}, T::RealPlus, S::TileOfHeldRowsB, "exactly the last unrolled count"},
    {{2, 3, 5}, {2, 1, 5}, T::RealPlus, S::TileOfHeldRowsB,
     "unrolled rows, an odd count of passes: the last after the pairs"},
    {{2, 1, 3}, {2, 2, 3}, T::RealPlus, S::TileOfHeldRowsA, "A's run over two rows, three passes"},
    {{2, 3, 4}, {2, 1, 4}, T::ComplexEq, S::PackedTileOfRuns,
     "complex operands hold no run in registers; equality packs both planes"},
    // kTileMinPasses: one pass is no tile.
    {{2, 3}, {2, 1}, T::RealPlus, S::SheetsOfHeldRowsB, "one row pass: no tile"},
    {{2, 3, 2}, {2, 1, 2}, T::RealPlus, S::TileOfHeldRowsB, "exactly two passes"},
    // kShortPass: row passes of 63, 64 and 65 elements.
    {{9, 7, 3}, {9, 1, 3}, T::RealPlus, S::TileOfPasses, "a pass of 63"},
    {{16, 4, 3}, {16, 1, 3}, T::RealPlus, S::TileOfPasses, "a pass of exactly 64"},
    {{13, 5, 3}, {13, 1, 3}, T::RealPlus, S::Sheets, "a pass of 65"},
    // kTilePasses: tiles of 511, 512 and 513 passes.
    {{2, 1, 511}, {1, 3}, T::RealPlus, S::TileOfPasses, "511 passes"},
    {{2, 1, 512}, {1, 3}, T::RealPlus, S::TileOfPasses, "exactly 512 passes"},
    {{2, 1, 513}, {1, 3}, T::RealPlus, S::Sheets, "513 passes do not fit"},
    {{2, 1, 16, 32}, {1, 3}, T::RealPlus, S::TileOfPasses, "512 passes over two dimensions"},
    // kPackedWidth for runs: 15, 16 and 17 elements.
    {{15, 5}, {1, 5}, T::RealGt, S::Sheets, "a run of 15 does not pack"},
    {{16, 5}, {1, 5}, T::RealGt, S::SheetsOfPackedRuns, "a run of exactly 16"},
    {{17, 5}, {1, 5}, T::RealGt, S::SheetsOfPackedRuns, "a run of 17: one pack and a tail"},
    {{16, 5}, {1, 5}, T::ComplexEq, S::Sheets, "complex equality does not pack"},
    {{16, 3, 2}, {16, 1, 2}, T::RealGt, S::SheetsOfPackedRuns,
     "packed runs where a tile fits: the sheets beat a tile of them"},
    {{15, 3, 2}, {15, 1, 2}, T::RealGt, S::TileOfPasses,
     "runs of 15 where a tile fits: nothing packs, the tile of passes"},
    // kPackedWidth for a column against a row: 15, 16 and 17 rows.
    {{3, 1}, {1, 15}, T::RealGt, S::Sheets, "15 rows"},
    {{3, 1}, {1, 16}, T::RealGt, S::SheetsOfPackedColumns, "exactly 16 rows"},
    {{3, 1}, {1, 17}, T::RealGt, S::SheetsOfPackedColumns, "17 rows: one group and one row"},
    {{1, 300000}, {4, 1}, T::RealGt, S::SheetsOfPackedColumns, "B's run against A's row"},
    {{5, 1}, {1, 16}, T::RealGt, S::SheetsOfTabledColumns,
     "a run of 5 has no fixed length: its lanes from a table"},
    {{3, 1, 5}, {1, 16, 5}, T::RealGt, S::SheetsOfPackedColumns,
     "packed columns where a tile fits: the sheets beat a tile of them"},
    {{3, 1, 5}, {1, 15, 5}, T::RealGt, S::TileOfPasses,
     "15 rows where a tile fits: nothing packs, the tile of passes"},
    // SheetsOfTabledColumns: columns of 5 to 15 (kTabledColumnMax).
    {{5, 1}, {1, 16}, T::RealGt, S::SheetsOfTabledColumns, "a column of 5, one past 4"},
    {{15, 1}, {1, 40}, T::RealGt, S::SheetsOfTabledColumns, "a column of exactly 15"},
    {{16, 1}, {1, 40}, T::RealGt, S::SheetsOfPackedRuns, "a column of 16 packs alone"},
    {{1, 200000}, {7, 1}, T::RealGt, S::SheetsOfTabledColumns, "S10: B's column of 7"},
    {{7, 1}, {1, 15}, T::RealGt, S::Sheets, "15 rows: no group of 16"},
    {{7, 1}, {1, 17}, T::RealGt, S::SheetsOfTabledColumns, "17 rows: one group and one row"},
    {{7, 1, 3}, {1, 40, 3}, T::RealGt, S::SheetsOfTabledColumns,
     "the column moving in every sheet: its table built anew"},
    {{1, 40, 3}, {9, 1, 1}, T::RealGt, S::SheetsOfTabledColumns,
     "the same column in every sheet"},
    {{1, 20, 3}, {9, 1, 1}, T::RealGt, S::SheetsOfTabledColumns,
     "the same column in every sheet: one table for 20 rows a pass"},
    {{9, 1, 3}, {1, 32, 3}, T::RealGt, S::SheetsOfTabledColumns,
     "the column moving, 32 rows a pass (kTabledColumnRefillRows)"},
    {{9, 1, 3}, {1, 31, 3}, T::RealGt, S::Sheets,
     "the column moving, 31 rows a pass: a table each pass would cost more"},
    {{5, 1, 3}, {1, 16, 3}, T::RealGt, S::Sheets,
     "a column of 5 moving, 16 rows a pass: the table would cost what it serves"},
    {{7, 1}, {1, 40}, T::ComplexEq, S::Sheets, "complex equality does not pack"},
    // SheetsOfHeldColumns: arithmetic of a column of 2 to 4 against a row
    // of at least kPackedWidth values, both real or both complex.
    {{3, 1}, {1, 300000}, T::RealPlus, S::SheetsOfHeldColumns, "S3 of plus: the column held"},
    {{2, 1}, {1, 16}, T::RealPlus, S::SheetsOfHeldColumns, "a column of 2, exactly 16 rows"},
    {{3, 1}, {1, 15}, T::RealPlus, S::Sheets, "15 rows"},
    {{1, 17}, {4, 1}, T::RealPlus, S::SheetsOfHeldColumns,
     "B's column of exactly 4 against A's row of 17"},
    {{5, 1}, {1, 40}, T::RealPlus, S::Sheets, "a column of 5, one past 4"},
    {{3, 1, 3}, {1, 40, 3}, T::RealPlus, S::SheetsOfHeldColumns,
     "the column moving in every sheet"},
    {{3, 1}, {1, 40}, T::ComplexPlus, S::SheetsOfHeldColumns, "complex operands, A's column"},
    {{1, 16}, {2, 1}, T::ComplexPlus, S::SheetsOfHeldColumns,
     "complex operands, B's column of 2 against exactly 16 rows"},
    {{3, 1}, {1, 40}, T::MixedPlus, S::Sheets, "a complex operand and a real one hold no column"},
    // PackedTileOfRuns: runs of 2 or 4 where the tile reaches the sheets.
    {{2, 3, 4, 5, 6, 7}, {2, 1, 4, 1, 6, 1}, T::RealGt, S::PackedTileOfRuns, "S8 of gt"},
    {{4, 3, 5}, {4, 1, 5}, T::RealGt, S::PackedTileOfRuns, "runs of 4"},
    {{3, 4, 5}, {3, 1, 5}, T::RealGt, S::TileOfPasses, "runs of 3 do not pack whole"},
    {{2, 3, 600}, {2, 1, 600}, T::RealGt, S::Sheets,
     "a tile of runs would end below the 600 sheets"},
    {{2, 1, 256}, {1, 2}, T::RealGt, S::PackedTileOfRuns, "exactly 512 runs"},
    {{2, 1, 257}, {1, 2}, T::RealGt, S::TileOfPasses, "514 runs: a tile of row passes"},
    {{4, 8, 1, 500}, {4, 1, 64, 1}, T::ComplexEq, S::PackedTileOfRuns,
     "S11: complex equality on runs of 4, both planes packed"},
    {{3, 3, 4}, {3, 1, 4}, T::ComplexEq, S::TileOfPasses,
     "complex equality on runs of 3: no whole pairs"},
    // Rows repeating one operand's short run beyond any tile: held in
    // registers, or for comparisons packed against the held run's pairs
    // where the other operand runs on unbroken (at least kPackedWidth).
    {{2, 100000}, {2, 1}, T::RealPlus, S::SheetsOfHeldRowsB, "a run of 2 over 100,000 rows"},
    {{3, 1}, {3, 50}, T::RealPlus, S::SheetsOfHeldRowsA, "A's run of 3 held over 50 rows"},
    {{7, 1}, {7, 200}, T::RealGt, S::SheetsOfRepeatedRunA,
     "a run of 7 has no fixed length: A's run repeated in a block"},
    {{7, 1}, {7, 200}, T::RealPlus, S::Sheets,
     "arithmetic does not repeat the run: the sheets serve it as fast"},
    {{7, 1}, {7, 200}, T::ComplexPlus, S::Sheets, "nor does complex arithmetic"},
    {{2, 100000}, {2, 1}, T::RealGt, S::PackedHeldRowsB, "gt, a run of 2 over 100,000 rows"},
    {{2, 7, 1}, {2, 1, 600}, T::RealGt, S::Sheets,
     "row passes of 14: fewer than one pack (and too many for a tile)"},
    {{2, 8, 1}, {2, 1, 600}, T::RealGt, S::PackedHeldRowsB, "row passes of exactly one pack"},
    {{4, 5, 1}, {4, 1, 600}, T::RealGt, S::PackedHeldRowsB, "runs of 4: one pack and a row"},
    {{2, 1, 1}, {2, 9, 600}, T::RealGt, S::PackedHeldRowsA, "A's run held"},
    {{3, 600}, {3, 1}, T::RealGt, S::SheetsOfRepeatedRunB,
     "runs of 3 are no whole pairs: B's run repeated in a block"},
    {{2, 600, 3}, {2, 1, 3}, T::RealGt, S::PackedHeldRowsB, "the held run in every sheet"},
    {{2, 100000}, {2, 1}, T::ComplexEq, S::SheetsOfRepeatedRunB,
     "complex equality: B's complex run repeated in a block"},
    // SheetsOfRepeatedRun: runs up to kRepeatedRunMax (32), row passes of
    // at least kRepeatedRunMinPass (512) elements.
    {{32, 1}, {32, 16}, T::ComplexEq, S::SheetsOfRepeatedRunA, "a run of exactly 32"},
    {{33, 1}, {33, 16}, T::ComplexEq, S::Sheets, "a run of 33 is long enough alone"},
    {{33, 1}, {33, 16}, T::RealGt, S::SheetsOfPackedRuns, "a run of 33 of gt packs alone"},
    {{7, 73}, {7, 1}, T::ComplexEq, S::Sheets, "a row pass of 511"},
    {{8, 64}, {8, 1}, T::ComplexEq, S::SheetsOfRepeatedRunB, "a row pass of exactly 512"},
    {{9, 57}, {9, 1}, T::RealGt, S::SheetsOfRepeatedRunB,
     "a pass of 513: the last block holds 1 of the block's 14 runs"},
    {{7, 1, 3}, {7, 200, 3}, T::RealGt, S::SheetsOfRepeatedRunA,
     "the repeated run copied anew in every sheet"},
    {{5, 1}, {5, 120}, T::RealGt, S::SheetsOfRepeatedRunA,
     "a pass of 600: four whole blocks of 25 runs and one of 20"},
    // Six to eight dimensions whose patterns reach every odometer carry.
    {{4, 1, 4, 1, 4, 1, 4, 1}, {1, 4, 1, 4, 1, 4, 1, 4}, T::RealPlus, S::TileOfPasses,
     "8-d, extents 4 against alternating 1"},
    {{4, 1, 4, 1, 4, 1, 4, 1}, {1, 4, 1, 4, 1, 4, 1, 4}, T::RealGt, S::PackedTileOfRuns,
     "8-d of gt"},
    {{1, 3, 1, 3, 1, 3, 1}, {3, 1, 3, 1, 3, 1, 3}, T::RealPlus, S::TileOfPasses,
     "7-d, B moving first"},
    {{70, 1, 3, 1, 2, 3}, {1, 2, 1, 3, 2, 1}, T::RealPlus, S::Sheets,
     "6-d, long runs: the odometer from dimension 2"},
    {{1, 2, 1, 600, 1, 3}, {3, 1, 2, 1, 2, 1}, T::RealGt, S::TileOfPasses,
     "6-d, a long axis in the middle"},
    {{2, 1, 2, 1, 600, 1, 2, 2}, {1, 2, 1, 2, 1, 3, 1, 2}, T::ComplexEq, S::TileOfPasses,
     "8-d, the tile stopping at a long dimension; B held along the run, so "
     "complex equality packs no planes"},
};

}  // namespace kelotest

#endif
