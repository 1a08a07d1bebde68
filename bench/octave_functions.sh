#!/usr/bin/env bash
# Benchmarks: the 24 names the host answers or fixes, in Octave
# (bench/octave_function_ratios.m), in PROCESSES processes of ROUNDS rounds
# each, pinned to one core, with freed arrays reused (glibc's arena as a
# long session has it); writes RESULTS/octave_functions.{csv,txt}, the
# text's first lines the machine's state. bench/run.sh runs it.
# Usage: bench/octave_functions.sh MEXDIR RESULTS [CPU]   (default 2; "" pins
#   to none)
#   (KELO_BENCH_FUNCTION_PROCESSES, default 3; KELO_BENCH_FUNCTION_ROUNDS,
#   default 6; KELO_BENCH_FUNCTION_NAMES, e.g. "max plus", a few names alone)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
mexdir=$(cd "${1:?usage: bench/octave_functions.sh MEXDIR RESULTS [CPU]}" && pwd)
results=$(cd "${2:?usage: bench/octave_functions.sh MEXDIR RESULTS [CPU]}" && pwd)
cpu=${3-2}
processes=${KELO_BENCH_FUNCTION_PROCESSES:-3}
rounds=${KELO_BENCH_FUNCTION_ROUNDS:-6}
[ "$processes" -gt 0 ] || exit 0
tunables=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824
pin=()
[ -n "$cpu" ] && command -v taskset >/dev/null && pin=(taskset -c "$cpu")
only=
for name in ${KELO_BENCH_FUNCTION_NAMES:-}; do only="$only'$name' "; done
raw=$(mktemp -d)
trap 'rm -rf "$raw"' EXIT

version=$(octave-cli --no-gui --quiet --eval 'printf("%s", OCTAVE_VERSION)' 2>/dev/null)
loadBefore=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')
files=
for p in $(seq 1 "$processes"); do
  echo "Octave, the 24 names: process $p of $processes, $rounds rounds"
  GLIBC_TUNABLES=$tunables "${pin[@]}" octave-cli --no-gui --quiet --eval \
    "addpath('$repo/bench'); octave_function_ratios('$mexdir', $rounds, '$raw/$p.csv', $p, {$only})" \
    2>&1 | grep -v "ignoring const execution_exception"
  files="$files'$raw/$p.csv' "
done
machine=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
pinning="pinned to core $cpu"
[ -n "$cpu" ] || pinning="not pinned"
state="$started, $machine, $(nproc) cores, $pinning, load average $loadBefore before and $(cut -d' ' -f1-3 /proc/loadavg) after, Octave $version, $processes processes of $rounds rounds, freed arrays reused"
octave-cli --no-gui --quiet --eval \
  "addpath('$repo/bench'); octave_function_ratios_combine({$files}, '$results/octave_functions.csv', '$results/octave_functions.txt', sprintf('state: %s\\n', '$state'))" \
  2>&1 | grep -v "ignoring const execution_exception"
