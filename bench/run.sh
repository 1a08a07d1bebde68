#!/usr/bin/env bash
# Benchmarks: builds and runs the benchmark program of a build tree, pinned
# to one core, then writes BUILD_DIR/bench/results/latest.{csv,txt},
# chart.png and fair.png and, when Octave and the Octave MEX files are there,
# sweep.{txt,csv} (the random-shape sweep, bench/shape_sweep.cpp),
# octave_{fresh,warm}.{txt,csv}, with the functions the host answers
# octave_{fresh,warm}_functions.csv, octave_call_costs.txt and
# octave_repmat_line_{fresh,warm}.txt and octave_functions.{csv,txt}
# (bench/octave_functions.sh);
# KELO_BENCH_RESULTS names another folder
# (make bench-publish gives the tracked bench/results/).
# Usage: bench/run.sh BUILD_DIR   (KELO_BENCH_CPU picks the core, default 2;
# extra arguments go to the program, e.g. --kelo_repetitions=3)
set -euo pipefail
build=${1:-build}
shift || true
repo=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/bench/results"
results=$(cd "${KELO_BENCH_RESULTS:-$build/bench/results}" 2>/dev/null && pwd) || {
  echo "bench/run.sh: no folder ${KELO_BENCH_RESULTS:-}" >&2; exit 1; }
cpu=${KELO_BENCH_CPU:-2}

"$repo/tools/ensure-prereqs.sh" bench
cmake -S "$repo" -B "$build" >/dev/null
cmake --build "$build" --target kelo_bench kelo_bench_floor kelo_sweep
program=$build/bench/kelo_bench
[ -x "$program" ] || { echo "bench/run.sh: $program was not built" >&2; exit 1; }

pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")
machine=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
{
  echo "machine: $machine, $(nproc) cores; pinned to core $cpu"
  echo "command: bench/run.sh $build $*"
  "${pin[@]}" "$program" --kelo_csv="$results/latest.csv" "$@"
} 2>&1 | tee "$results/latest.txt"

# The chart: plus on real operands, every shape.
data=$(mktemp)
awk -F, 'NR > 1 && $2 == "plus" && $3 == "RR" {
  print $1, $10, $13, $12, $11, $5, $7, $6 }' "$results/latest.csv" > "$data"
gnuplot -e "datafile='$data'; outfile='$results/chart.png'; machine='$machine'" \
  "$repo/bench/chart.gp"
rm -f "$data"
echo "written: $results/chart.png"

# The second chart: walk / fair limit per shape for each operator family.
# The seeded random-shape sweep against the runtime-extent nest
# (KELO_SWEEP_SEED picks another seed).
{
  echo "machine: $machine, $(nproc) cores; pinned to core $cpu; load: $(cut -d' ' -f1-3 /proc/loadavg)"
  "${pin[@]}" "$build/bench/kelo_sweep" --seed="${KELO_SWEEP_SEED:-20270101}" \
    --csv="$results/sweep.csv"
} 2>&1 | tee "$results/sweep.txt"

ratios=$(mktemp)
awk -F, 'NR > 1 { key = $2 " " $3
  if (key == "plus RR" || key == "times RR" || key == "rdivide CC" ||
      key == "gt RR" || key == "eq CC") r[$1, key] = $23
    if (!($1 in s)) { s[$1] = 1; order[++n] = $1 } }
  END { for (i = 1; i <= n; ++i)
      print order[i], r[order[i], "plus RR"], r[order[i], "times RR"],
            r[order[i], "rdivide CC"], r[order[i], "gt RR"], r[order[i], "eq CC"] }' \
  "$results/latest.csv" > "$ratios"
gnuplot -e "datafile='$ratios'; outfile='$results/fair.png'; machine='$machine'" \
  "$repo/bench/fair_chart.gp"
rm -f "$ratios"
echo "written: $results/fair.png"

# In Octave, twice: with every large array on new pages (the allocator
# maps each one afresh) and with freed arrays reused, as a long session has
# them; left to itself glibc switches between the two as it goes.
if command -v octave-cli >/dev/null && [ -e "$build/octave/kelo_plus.mex" ]; then
  octave_dir=$(cd "$build/octave" && pwd)
  for pages in fresh warm; do
    if [ $pages = fresh ]; then
      tunables=glibc.malloc.mmap_threshold=65536:glibc.malloc.trim_threshold=131072
    else
      tunables=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824
    fi
    echo "Octave, $pages pages ($tunables)" | tee "$results/octave_$pages.txt"
    GLIBC_TUNABLES=$tunables "${pin[@]}" octave-cli --no-gui --quiet --eval \
      "addpath('$repo/bench'); octave_bench('$octave_dir', 21, '$results/octave_$pages.csv')" \
      2>&1 | grep -v "ignoring const execution_exception" | tee -a "$results/octave_$pages.txt"
  done
  # What one call of the functions the host answers costs, per class.
  if [ -e "$build/octave/kelo_power.mex" ]; then
    "${pin[@]}" octave-cli --no-gui --quiet --eval \
      "addpath('$repo/bench'); octave_call_costs('$octave_dir', 20000, '$results/octave_call_costs.txt')" \
      2>&1 | grep -v "ignoring const execution_exception"
    # The delegating route against the repmat line and the native broadcast,
    # on fresh and on reused pages as above.
    for pages in fresh warm; do
      if [ $pages = fresh ]; then
        tunables=glibc.malloc.mmap_threshold=65536:glibc.malloc.trim_threshold=131072
      else
        tunables=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824
      fi
      header="machine: $machine, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); pinned to core $cpu; $pages pages ($tunables)"
      GLIBC_TUNABLES=$tunables "${pin[@]}" octave-cli --no-gui --quiet --eval \
        "addpath('$repo/bench'); octave_repmat_line('$octave_dir', 5, '$results/octave_repmat_line_$pages.txt', sprintf('%s\\n', '$header'))" \
        2>&1 | grep -v "ignoring const execution_exception"
    done
    # The 24 names against the native broadcast, the repmat line and, for
    # the direct kernels, kelo_plus.
    "$repo/bench/octave_functions.sh" "$octave_dir" "$results" "$cpu"
  fi
fi
