#!/usr/bin/env bash
# Plants known faults one at a time in a scratch copy of the working tree,
# runs the part of the suites that must catch each, and reports caught or
# missed. Slow (two builds, then one rebuild per fault): not part of CI.
# Usage: tools/plant-faults.sh [SCRATCH_DIR]   (JOBS=n sets parallelism)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=${1:-/tmp/kelo-plant-faults}
jobs=${JOBS:-6}
src=$scratch/src
rm -rf "$scratch"
mkdir -p "$src"
(cd "$root" && git ls-files -co --exclude-standard | tar -cf - -T -) | tar -xf - -C "$src"

log=$scratch/log
configure() {  # DIR ARGS...
  local dir=$1; shift
  cmake -S "$src" -B "$dir" -G Ninja "$@" >>"$log" 2>&1
}
echo "plant-faults: building the scratch copy in $scratch"
configure "$scratch/cpp" -DKELO_OCTAVE=OFF && cmake --build "$scratch/cpp" -j "$jobs" >>"$log" 2>&1 &&
  configure "$scratch/octave" -DKELO_REQUIRE_OCTAVE=ON &&
  cmake --build "$scratch/octave" -j "$jobs" >>"$log" 2>&1 || {
  echo "plant-faults: the unchanged copy does not build; see $log" >&2
  exit 1
}

# The checks; each succeeds when the fault is caught.
# C++ suites only, as `make test` runs them without Octave.
cpp_fails() {
  cmake --build "$scratch/cpp" -j "$jobs" >>"$log" 2>&1 || return 0
  ! (cd "$scratch/cpp" && ctest -j "$jobs" >>"$log" 2>&1)
}
# One Octave test (a regex), with Octave required as CI builds it.
octave_fails() {
  cmake --build "$scratch/octave" -j "$jobs" >>"$log" 2>&1 || return 0
  ! (cd "$scratch/octave" && ctest -j "$jobs" -R "$1" >>"$log" 2>&1)
}
# CI's test step: make test with the Octave suite required.
ci_step_fails() {
  ! make -C "$src" test CMAKE_ARGS=-DKELO_REQUIRE_OCTAVE=ON JOBS="$jobs" \
    BUILD="$scratch/ci" BUILD_U64="$scratch/ci-u64" >>"$log" 2>&1
}

caught=0
missed=0
# plant NAME FILE OLD NEW CHECK...: OLD must occur in FILE exactly once.
plant() {
  local name=$1 relative=$2 file=$src/$2 old=$3 new=$4; shift 4
  cp "$file" "$file.orig"
  if ! python3 - "$file" "$old" "$new" <<'PY'
import sys
path, old, new = sys.argv[1:4]
text = open(path).read()
if text.count(old) != 1:
    sys.exit(1)
open(path, "w").write(text.replace(old, new))
PY
  then
    echo "NOT PLANTED  $name (text not found once in $relative)"
    missed=$((missed + 1))
    rm -f "$file.orig"
    return
  fi
  local check result=caught
  for check in "$@"; do
    echo "== $name: $check" >>"$log"
    eval "$check" || result=missed
  done
  mv "$file.orig" "$file"
  touch "$file"
  if [ "$result" = caught ]; then caught=$((caught + 1)); else missed=$((missed + 1)); fi
  printf '%-7s %s  [%s]\n' "$result" "$name" "$*"
}

plant "octave_mex target renamed" octave/CMakeLists.txt \
  'add_custom_target(octave_mex ALL' 'add_custom_target(octave_mex_files ALL' \
  ci_step_fails
plant "MEX folder property misspelled" octave/CMakeLists.txt \
  'set_property(GLOBAL PROPERTY KELO_OCTAVE_MEX_DIR ' 'set_property(GLOBAL PROPERTY KELO_OCTAVE_MEXDIR ' \
  ci_step_fails
plant "Octave tests left unregistered" tests/octave/CMakeLists.txt \
  'foreach(file ${suite_files})' 'foreach(file ${no_suite_files})' \
  "octave_fails required.octave_suite"
plant "ldivide ComplexReal: -((Im A x Re B) / D)" kernels/quotient.h \
  'return {(reA * reB) / D, ((-imA) * reB) / D};' 'return {(reA * reB) / D, -((imA * reB) / D)};' \
  cpp_fails "octave_fails octave.test_complex_oracle"
plant "rdivide RealComplex: -((Re A x Im B) / D)" kernels/quotient.h \
  'return {(reA * reB) / D, ((-reA) * imB) / D};' 'return {(reA * reB) / D, -((reA * imB) / D)};' \
  cpp_fails "octave_fails octave.test_complex_oracle"
plant "rdivide ComplexReal: x (1 / Re B)" kernels/quotient.h \
  'return {reA / reB, imA / reB};' 'return {reA * (1 / reB), imA * (1 / reB)};' \
  cpp_fails "octave_fails octave.test_complex_oracle"
plant "-ffp-contract=off dropped from deliverables.txt" deliverables.txt \
  'fp = -ffp-contract=off' 'fp =' \
  cpp_fails "octave_fails octave.test_build_function"
plant "CMake ignores the floating-point flags" cmake/KeloSettings.cmake \
  'kelo_setting(fp KELO_FP_FLAGS)' 'set(KELO_FP_FLAGS)' \
  cpp_fails
plant "kelo_build drops the floating-point flags" matlab/kelo_build.m \
  "joined(settings.optimise) ' ' joined(settings.fp) ..." "joined(settings.optimise) ' ' ..." \
  "octave_fails octave.test_build_function"
plant "kelo_build compiles at -O2" matlab/kelo_build.m \
  "joined(settings.optimise) ' ' joined(settings.fp) ..." "'-O2 ' joined(settings.fp) ..." \
  "octave_fails octave.test_build_function"

# The walk: a fault in the baseline copy alone (the one this machine would
# not run by itself), in two of the packed loops, in the rows that hold one
# operand's run, at the tile's capacity and in the odometer's deeper
# carries.
plant "baseline walk copy flips C[0] of unpacked logical walks" engine/broadcast_walk.h \
  '  recordCopyRan(WalkCopy::Baseline);
  walkBlocksBody<complexA, complexB, complexC, moveA, moveB, fixedLength, false>(
      plan, strategy, layout, a, b, c, element);
}' \
  '  recordCopyRan(WalkCopy::Baseline);
  walkBlocksBody<complexA, complexB, complexC, moveA, moveB, fixedLength, false>(
      plan, strategy, layout, a, b, c, element);
  if constexpr (std::is_same_v<ElementC, mxLogical> &&
                PackedRelationOf<ElementFunction>::value == Relation::None)
    *reinterpret_cast<mxLogical*>(c.pos) ^= 1;
}' \
  cpp_fails
# A copy of the block loops that the decision names but the walk never
# takes: the same bytes, so only the test that records the copy that ran
# sees it.
plant "the copies of the block loops never taken" engine/broadcast_walk.h \
  'if (decision.copy == WalkCopy::row) {' \
  'if (decision.copy == WalkCopy::row && false) {' \
  cpp_fails
plant "column against a row: operands swapped" engine/packed_sse2.h \
  '    m[k] = innerIsA ? compareMask<relation>(innerPair, outerPair)' \
  '    m[k] = !innerIsA ? compareMask<relation>(innerPair, outerPair)' \
  cpp_fails
plant "tile of runs: the last pass stores a byte short" engine/packed_sse2.h \
  'std::memcpy(c, bytes, static_cast<std::size_t>(runs * length));' \
  'std::memcpy(c, bytes, static_cast<std::size_t>(runs * length - 1));' \
  cpp_fails
plant "held rows: the unrolled rows skip a row's step" engine/tile_loops.h \
  '      applyHeldRow<holdsB, length>(moving, heldValues, c + row * length, element);
      moving += movingStride;' \
  '      applyHeldRow<holdsB, length>(moving, heldValues, c + row * length, element);
      if (row != 1) moving += movingStride;' \
  cpp_fails
plant "held rows: the moving operand that follows the tile one pass late" engine/tile_loops.h \
  'return follows ? p * passElements : offsets[p];' \
  'return follows ? (p + 1) * passElements : offsets[p];' \
  cpp_fails
plant "held rows: a tile's last pass after the pairs skipped" engine/tile_loops.h \
  '  for (; p < tile.passes; ++p) {
    KELO_OPAQUE(p);
    const std::ptrdiff_t movingOffset =' \
  '  for (; p + 1 < tile.passes; ++p) {
    KELO_OPAQUE(p);
    const std::ptrdiff_t movingOffset =' \
  cpp_fails
plant "held rows: the second pass of a pair holds the first's run" engine/tile_loops.h \
  'held + heldTile[p + 1],' 'held + heldTile[p],' \
  cpp_fails
plant "a full tile of 512 passes skips its last pass" engine/tile_loops.h \
  '  for (std::ptrdiff_t p = 0; p < tile.passes; ++p) {
    // Keeps the compiler' \
  '  for (std::ptrdiff_t p = 0; p < tile.passes - (tile.passes == kTilePasses); ++p) {
    // Keeps the compiler' \
  cpp_fails
plant "B's rewind skipped from dimension 4 up" engine/odometer.h \
  '  if (plan.lastB[d] != 0) {
    b.realPos -= plan.rewindB[d];' \
  '  if (plan.lastB[d] != 0 && d < 4) {
    b.realPos -= plan.rewindB[d];' \
  cpp_fails
plant "packed held rows: the last row of a pass left unwritten" engine/tile_loops.h \
  '  for (; k < elements; k += length)
    for (std::ptrdiff_t i = 0; i < length; ++i)' \
  '  for (; k + length < elements; k += length)
    for (std::ptrdiff_t i = 0; i < length; ++i)' \
  cpp_fails
plant "repeated run: the pass's last, partial block left unwritten" \
  engine/repeated_run_loops.h \
  'for (std::ptrdiff_t k = 0; k < elements; k += blockLength) {' \
  'for (std::ptrdiff_t k = 0; k + blockLength <= elements; k += blockLength) {' \
  cpp_fails
plant "tabled columns: a pair's second lane from the first lane's row" engine/packed_sse2.h \
  'outer + lanes.rowSecond[k]);' 'outer + lanes.rowFirst[k]);' \
  cpp_fails
plant "complex eq in packed tiles: imaginary parts ignored" engine/packed_sse2.h \
  'if constexpr (relation == Relation::Eq) return _mm_and_pd(realMask, imagMask);' \
  'if constexpr (relation == Relation::Eq) return realMask;' \
  cpp_fails
plant "complex ne in packed tiles: imaginary parts ignored" engine/packed_sse2.h \
  'return _mm_or_pd(realMask, imagMask);' 'return realMask;' \
  cpp_fails
plant "complex held rows: C's real part written to its imaginary plane" engine/tile_loops.h \
  'if constexpr (complexC) imC[i] = value.im;' 'if constexpr (complexC) imC[i] = value.re;' \
  cpp_fails
plant "complex held rows in a tile: C's imaginary position left behind" engine/tile_loops.h \
  '    reC += tile.passElements;
    if constexpr (complexC) imC += tile.passElements;
  }
}

// Rows of 2' \
  '    reC += tile.passElements;
  }
}

// Rows of 2' \
  cpp_fails
plant "held columns: the operands' order swapped" engine/run_loops.h \
  '          innerIsA ? element(columnRe[i], columnIm[i], valueRe, valueIm)' \
  '          !innerIsA ? element(columnRe[i], columnIm[i], valueRe, valueIm)' \
  cpp_fails
plant "held columns: the last row left unwritten" engine/run_loops.h \
  'for (std::ptrdiff_t r = 0; r < rowCount; ++r) {
    const double valueRe = outer.realPos[r];' \
  'for (std::ptrdiff_t r = 0; r + 1 < rowCount; ++r) {
    const double valueRe = outer.realPos[r];' \
  cpp_fails
plant "held columns: a complex column's imaginary parts not read" engine/run_loops.h \
  'columnIm[i] = complexOperands ? inner.imagPos[i] : 0.0;' \
  'columnIm[i] = 0.0;' \
  cpp_fails
plant "repeated run of complex eq: A's imaginary position left behind" engine/run_loops.h \
  '      reA += kPackedWidth;
      if constexpr (complexA) imA += kPackedWidth;
      reB += kPackedWidth;
      if constexpr (complexB) imB += kPackedWidth;
    }
  }' \
  '      reA += kPackedWidth;
      reB += kPackedWidth;
      if constexpr (complexB) imB += kPackedWidth;
    }
  }' \
  cpp_fails
# Each loop's fits taken away in turn: the strategy table must notice the
# fast path that is no longer taken.
plant "no tile of whole runs" engine/block_loops.h \
  'return reach.passes >= kTileMinPasses && reach.endDim >= layout.sheet.endDim;' \
  'return false && reach.passes >= kTileMinPasses;' \
  cpp_fails
plant "no held rows, in tiles or sheets" engine/block_loops.h \
  'return layout.row.count > 1 && heldRowStride(layout, held) == 0;' 'return false;' \
  cpp_fails
plant "no packed or held columns" engine/block_loops.h \
  'case RowLoop::HeldColumns: return isColumnAgainstRow(layout);' \
  'case RowLoop::HeldColumns: return false;' \
  cpp_fails
plant "no packed runs, in tiles or sheets" engine/block_loops.h \
  'case RowLoop::PackedRuns: return layout.run.length >= kPackedWidth;' \
  'case RowLoop::PackedRuns: return false;' \
  cpp_fails
plant "no packed rows against a held run" engine/block_loops.h \
  'rowPassElements(layout) >= kPackedWidth;' 'false;' \
  cpp_fails
plant "no repeated run in a block" engine/block_loops.h \
  'rowPassElements(layout) >= kRepeatedRunMinPass;' 'false;' \
  cpp_fails
plant "no tabled columns" engine/block_loops.h \
  'return layout.run.length > kFixedLengthMax && layout.run.length <= kTabledColumnMax &&' \
  'return false &&' \
  cpp_fails
plant "no tile of row passes" engine/block_loops.h \
  'return rowPassElements(layout) <= kShortPass &&' 'return false &&' \
  cpp_fails

plant "the repeated run of B listed in the SSE4.2 copy its loop refuses" engine/walk_strategies.def \
  'RepeatedRunLoop,     PackedRuns,    B,    false, false, false)' \
  'RepeatedRunLoop,     PackedRuns,    B,    false, false, true)' \
  cpp_fails

# The dispatch's instance told a fixed length of 0 while the loops get the
# real one: every fixed-length strategy falls back to the sheets. The bytes
# are the same; only the strategy recorded in test builds shows it.
plant "the dispatch falls back to the sheets for fixed-length runs" engine/broadcast_walk.h \
  '      fixedLength, secondCopy};' '      0, secondCopy};' \
  cpp_fails

# The direct kernels of and, or and xor: the functions on two masks, the
# masks each class is read into (NaN test included), and their expansion
# into C's shape.
plant "and computes or" kernels/logical_functions.h \
  'return a & b;' 'return a | b;' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "or computes and" kernels/logical_functions.h \
  'return a | b;' 'return a & b;' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "xor computes or" kernels/logical_functions.h \
  'return a ^ b;' 'return a | b;' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "int64 read by its low half" kernels/logical_functions.h \
  'out[i] = static_cast<MaskByte>((x[i] | (0 - x[i])) >> 63);' \
  'out[i] = static_cast<uint32_t>(x[i]) != 0;' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "a double's -0 read as non-zero" kernels/logical_functions.h \
  'out[i] = static_cast<MaskByte>((magnitude + 0x7fffffffffffffffu) >> 63);' \
  'out[i] = bits != 0;' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "the double NaN test starts one past the least NaN" kernels/logical_functions.h \
  'nan |= 0x7ff0000000000000u - magnitude;' 'nan |= 0x7ff0000000000001u - magnitude;' \
  cpp_fails
plant "a single operand's NaN unchecked" kernels/logical_functions.h \
  'nan |= 0x7f800000u - magnitude;' 'static_cast<void>(magnitude);' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "a value repeated more than 8 times one time short" gateway/direct_logical.h \
  'std::memset(to + j * length, from[j], length);' \
  'std::memset(to + j * length, from[j], length - 1);' \
  cpp_fails
plant "the doubling copy one block short" gateway/direct_logical.h \
  'for (size_t done = length; done < total;) {' \
  'for (size_t done = length; done + length < total;) {' \
  cpp_fails "octave_fails octave.test_logical_direct"
plant "a moving level stepped by C's block" gateway/direct_logical.h \
  'fillLevel(levels, k - 1, from + i * levels.stride[k], to + i * levels.block[k]);' \
  'fillLevel(levels, k - 1, from + i * levels.block[k], to + i * levels.block[k]);' \
  cpp_fails

# kelo_max and kelo_min: their kernels, the rule read from the host, and a
# direct route that quietly hands every call back to the host.
plant "max/min: of two NaNs the other operand's" kernels/extremum.h \
  'const Real pairValue = rule.nanPairTakesB ? b : a;' 'const Real pairValue = rule.nanPairTakesB ? a : b;' \
  cpp_fails
plant "max/min: of -0 and +0 the other operand's" kernels/extremum.h \
  'const Real tieValue = rule.zeroTieTakesB ? b : rule.zeroTieOrdered ? ordered : a;' \
  'const Real tieValue = rule.zeroTieTakesB ? a : rule.zeroTieOrdered ? ordered : b;' \
  cpp_fails
plant "max/min preferring the first: of -0 and +0 the second's" kernels/extremum.h \
  'const Real r = (which == Extremum::Max ? y <= x : x <= y) ? x : y;' \
  'const Real r = (which == Extremum::Max ? y < x : x < y) ? x : y;' \
  cpp_fails "octave_fails test_extremum_differential"
plant "max/min preferring the first: of two NaNs the second's" kernels/extremum.h \
  'return y != y ? x : r;' 'return y != y && x == x ? x : r;' \
  cpp_fails "octave_fails test_extremum_differential"
plant "max/min of integers: the operands' order swapped" kernels/extremum.h \
  'return beyond ? b : a;' 'return beyond ? a : b;' \
  cpp_fails "octave_fails test_extremum_differential"
plant "max/min of doubles: the operands kept for a host preferring B" gateway/direct_extremum.h \
  'const bool swap = preferred == Preferred::Second;' 'const bool swap = false;' \
  cpp_fails
plant "max/min by the nest (single): the operands kept for a host preferring B" gateway/direct_extremum.h \
  'preferred == Preferred::Second,' 'false,' \
  cpp_fails
plant "max/min by the nest: dimensions merged whatever B does" gateway/direct_extremum.h \
  '(last->strideY != 0) == (strideY != 0)' 'true' \
  cpp_fails "octave_fails test_extremum_differential"
plant "max/min: doubles computed whatever the host's rule" gateway/direct_extremum.h \
  'return *rule = rules.doubles, rules.doubles.follows;' 'return *rule = rules.doubles, true;' \
  cpp_fails
plant "max/min: the direct route silently delegates every call" gateway/direct_extremum.h \
  'if (!kernelFollowsHost(rules, classId, &rule)) return false;' \
  'if (!kernelFollowsHost(rules, classId, &rule) || true) return false;' \
  cpp_fails
plant "max/min of logical pairs: the answer's class taken as double, not read" gateway/direct_extremum.h \
  'found.logicalResult = probeCodes' 'found.logicalResult = mxDOUBLE_CLASS; probeCodes' \
  cpp_fails "octave_fails test_extremum_differential"
plant "max/min of chars: codes compared unsigned whatever the host's order" gateway/direct_extremum.h \
  'if (rules.charSigned)' 'if (false)' \
  cpp_fails "octave_fails test_extremum_differential"

echo "plant-faults: $caught caught, $missed missed (log: $log)"
[ "$missed" -eq 0 ]
