#!/usr/bin/env bash
# shellcheck disable=SC2016  # awk programs and patterns, quoted as they are
# Octave suite: the benchmark of the 24 names (bench/octave_functions.sh)
# runs end to end on four names, two processes of one round, and the tables
# are made from what it wrote: a direct name held to kelo_plus, a delegating
# form, a function the host refuses for logical operands, one Octave does not
# broadcast; and the medians are checked on made-up rounds.
# Usage: tests/octave/bench_function_ratios.sh MEXDIR
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
mexdir=${1:?usage: tests/octave/bench_function_ratios.sh MEXDIR}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
KELO_BENCH_FUNCTION_PROCESSES=2 KELO_BENCH_FUNCTION_ROUNDS=1 \
  KELO_BENCH_FUNCTION_NAMES="max rem bitand plus" \
  "$repo/bench/octave_functions.sh" "$mexdir" "$out" "" >"$out/log" 2>&1 ||
  { cat "$out/log"; echo "FAIL: the benchmark did not run"; exit 1; }
csv=$out/octave_functions.csv
failed=0
check() {  # check WHAT COUNT-EXPECTED AWK-CONDITION
  local n
  n=$(awk -F, -v OFS=, "NR > 1 && ($3)" "$csv" | wc -l)
  if [ "$n" -ne "$2" ]; then
    echo "FAIL: $1: $n rows, not $2"; failed=1
  else
    echo "ok: $1"
  fi
}
# name,kind,shape,class,elements,rounds,kelo_ms,repmat_ms,native_ms,plus_ms,
# native_plus_ms,kelo_over_native,kelo_over_repmat,kelo_over_plus,
# plus_over_native,note
check "every row" 94 '1'
check "max: 6 shapes x 4 classes and the two earlier shapes, both processes' rounds, every ratio" \
  26 '$1 == "max" && $2 == "direct" && $6 == 2 && $12 > 0 && $13 > 0 && $14 > 0 && $15 > 0'
check "rem: refused for logical, with the host's message" \
  1 '$1 == "rem" && $4 == "logical" && $6 == 0 && $16 ~ /wrong type argument/'
check "rem: the other classes and the first shape measured" 19 '$1 == "rem" && $6 == 2'
check "bitand: no native broadcast, so no native ratio" \
  24 '$1 == "bitand" && $12 == "" && $13 > 0 && $16 == "no native broadcast"'
check "plus: the delegating form, not held to kelo_plus" \
  24 '$1 == "plus" && $2 == "delegating" && $12 > 0 && $13 > 0 && $14 == ""'

# The medians on made-up rounds: a ratio is the median of the ratios within
# rounds (1, 1, 3: 1), not the ratio of the medians (4 / 3); a call timed
# once, in the first process alone, counts in its rounds alone.
header='row,name,kind,shape,class,elements,kelo_ms,repmat_ms,native_ms,plus_ms,native_plus_ms,note'
printf '%s\n%s\n%s\n' "$header" \
  'sample,max,direct,S1,double,10,1,2,1,1,1,' \
  'sample,xor,direct,S3,double,10,1,1,50,1,1,native timed once' >"$out/made1.csv"
printf '%s\n%s\n%s\n%s\n%s\n' "$header" \
  'sample,max,direct,S1,double,10,4,2,4,2,1,' \
  'sample,max,direct,S1,double,10,9,2,3,3,1,' \
  'sample,xor,direct,S3,double,10,2,1,NaN,1,1,native timed once' \
  'refused,rem,function,,logical,,,,,,,rem: no' >"$out/made2.csv"
mkdir "$out/made"
octave-cli --no-gui --quiet --eval "addpath('$repo/bench'); octave_function_ratios_combine({'$out/made1.csv', '$out/made2.csv'}, '$out/made/octave_functions.csv', '$out/made/octave_functions.txt', sprintf('state: made\\n'))" \
  >/dev/null 2>&1 || { echo "FAIL: the medians of made-up rounds"; failed=1; }
made=$(cut -d, -f1,4,6,7,9,12,14,16 "$out/made/octave_functions.csv" | sort)
wanted=$(printf '%s\n' 'max,double,3,4.0000,3.0000,1.000,2.000,' \
  'name,class,rounds,kelo_ms,native_ms,kelo_over_native,kelo_over_plus,note' \
  'rem,logical,0,,,,,rem: no' 'xor,double,2,1.5000,50.0000,0.020,1.500,native timed once' | sort)
if [ "$made" = "$wanted" ]; then
  echo "ok: the medians of made-up rounds"
else
  echo "FAIL: the medians of made-up rounds:"; echo "$made"; failed=1
fi

grid=$("$repo/bench/function_tables.sh" grid "$out")
readme=$("$repo/bench/function_tables.sh" readme "$out")
expect() {  # expect WHAT TEXT PATTERN
  if grep -qE -- "$3" <<<"$2"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi
}
expect "grid: max of double holds kelo_plus, native and repmat ratios" "$grid" \
  '^\| `max` double \|( [*(]*[0-9.]+[*)]* / [*(]*[0-9.]+[*)]* / [0-9.]+ \|){6}$'
expect "grid: rem of logical refused on every shape" "$grid" '^\| `rem` logical \|( refused \|){6}$'
expect "grid: bitand without a native ratio" "$grid" '^\| `bitand` int16 \|( [*]*[0-9.]+[*]* / – \|){6}$'
expect "readme: the machine's state" "$readme" '^Machine during the run: .*not pinned, load average .*Octave [0-9.]+, 2 processes of 1 rounds'
expect "readme: max among the direct kernels" "$readme" '^\| `max` \|( [^|]+ / [^|]+ / [^|]+ \|){6}$'
expect "readme: the delegating form named as its deliverable" "$readme" '^\| `kelo_delegating_plus` \|( [^|]+ \([^|]+\) \|){6}$'
expect "readme: the refused pair listed" "$readme" 'the host refuses them: `rem` of logical\.'
expect "readme: the count of targets" "$readme" '^[0-9]+ of the [0-9]+ targets of name, shape and class missed'
if [ $failed -ne 0 ]; then
  echo "bench_function_ratios: FAILED"
  exit 1
fi
echo "bench_function_ratios: passed"
