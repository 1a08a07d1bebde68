#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets with clang, ASan and UBSan for both
# dimension types of the stand-in host, runs every target for the given
# seconds (all in parallel) on a copy of the seed corpus, and fails on any
# finding. Usage: fuzz/run.sh [seconds]  (default 20)
set -uo pipefail
seconds=${1:-20}
cd "$(dirname "$0")/.."
root=$(pwd)
build=${KELO_FUZZ_BUILD:-build/fuzz-clang}
targets=(plan_walk gateway)
hosts=(I32 U64)

tools/ensure-prereqs.sh fuzz || exit 1
# The 64-bit dimension build takes the portable walk: its loops do not
# depend on the dimension type, the 32-bit build fuzzes the full walk, and
# clang with ASan takes minutes per deliverable over the packed comparisons.
walk_I32=full
walk_U64=portable
for host in "${hosts[@]}"; do
  tree="$build/$host"
  walk=walk_$host
  cmake -S . -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DKELO_FUZZ=ON -DKELO_HOST_MWSIZE="$host" -DKELO_WALK="${!walk}" \
    -DKELO_BUILD_TESTS=OFF -DKELO_OCTAVE=OFF >/dev/null || exit 1
  cmake --build "$tree" --target kelo_fuzz_targets >/dev/null || {
    cmake --build "$tree" --target kelo_fuzz_targets; exit 1; }
done

runs="$build/runs"
rm -rf "$runs"
names=()
pids=()
for host in "${hosts[@]}"; do
  for target in "${targets[@]}"; do
    work="$runs/$target-$host"
    mkdir -p "$work/corpus" "$work/findings"
    cp "fuzz/corpus/$target/"* "$work/corpus/"
    # The seeds first, then fresh inputs until the time is up; a departure
    # from the reference aborts and is written to findings/.
    "$build/$host/fuzz-targets/fuzz_$target" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$work/findings/" \
      "$work/corpus" >"$work/log" 2>&1 &
    names+=("$target-$host")
    pids+=($!)
  done
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  work="$runs/$name"
  wait "${pids[$i]}"
  status=$?
  executed=$(grep -oE 'number_of_executed_units: *[0-9]+' "$work/log" | grep -oE '[0-9]+$')
  findings=$(find "$work/findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed=1
    echo "fuzz $name: FINDING (exit $status) after ${executed:-?} runs; log $root/$work/log"
    grep -E '^(plan and walk|gateway):|^  [a-zA-Z]|ERROR|runtime error|SUMMARY' "$work/log" | head -20
    find "$work/findings" -type f | while read -r f; do
      echo "  input: $root/$f (keep it in tests/regression/cases/${name%-*}/)"
    done
  else
    echo "fuzz $name: ${executed:-?} runs in ${seconds} s, no finding"
  fi
done
exit $failed
