#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets with clang, ASan and UBSan, runs each
# for the given seconds (in parallel) on a copy of the seed corpus, and
# fails on any finding. Usage: fuzz/run.sh [seconds]  (default 20)
set -uo pipefail
seconds=${1:-20}
cd "$(dirname "$0")/.."
root=$(pwd)
build=${KELO_FUZZ_BUILD:-build/fuzz-clang}
targets=(plan_walk gateway)

tools/ensure-prereqs.sh fuzz || exit 1
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_FUZZ=ON -DKELO_BUILD_TESTS=OFF \
  -DKELO_OCTAVE=OFF >/dev/null || exit 1
cmake --build "$build" --target kelo_fuzz_targets || exit 1

runs="$build/fuzz-runs"
rm -rf "$runs"
pids=()
for target in "${targets[@]}"; do
  work="$runs/$target"
  mkdir -p "$work/corpus" "$work/findings"
  cp "fuzz/corpus/$target/"* "$work/corpus/"
  # The seeds first, then fresh inputs until the time is up; a departure
  # from the reference aborts and is written to findings/.
  "$build/fuzz-targets/fuzz_$target" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  work="$runs/$target"
  wait "${pids[$i]}"
  status=$?
  runs_done=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -oE '[0-9]+$')
  findings=$(ls "$work/findings" | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed=1
    echo "fuzz $target: FINDING (exit $status) after ${runs_done:-?} runs"
    grep -E '^(plan and walk|gateway):|^  |ERROR|runtime error|SUMMARY' "$work/log" | head -20
    for f in "$work/findings/"*; do
      [ -e "$f" ] && echo "  input: $root/$f (keep it in tests/regression/cases/$target/)"
    done
  else
    echo "fuzz $target: ${runs_done:-?} runs in ${seconds}s, no finding"
  fi
done
exit $failed
