#!/usr/bin/env bash
# Command-line tool tests: runs of the built binary, one named case per
# ctest entry. Usage: cli_runs.sh KELO CASE. Checks exit status, the
# exact standard output and the standard error text.
set -u
kelo=$1
case_name=$2
failures=0

# expect STATUS STDOUT STDERR_PART -- ARGS...: STDERR_PART must occur in
# standard error ("" expects it empty).
expect() {
  local want_status=$1 want_out=$2 want_err=$3
  shift 4
  local out err status
  err_file=$(mktemp)
  out=$("$kelo" "$@" 2>"$err_file")
  status=$?
  err=$(cat "$err_file")
  rm -f "$err_file"
  local label="kelo $*"
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $label: exit $status, expected $want_status"; failures=$((failures + 1))
  fi
  if [ "$out" != "$want_out" ]; then
    echo "FAIL $label: standard output differs"
    diff <(printf '%s\n' "$want_out") <(printf '%s\n' "$out")
    failures=$((failures + 1))
  fi
  if [ -z "$want_err" ] && [ -n "$err" ] || [[ "$err" != *"$want_err"* ]]; then
    echo "FAIL $label: standard error was: $err"
    echo "     expected to contain: $want_err"; failures=$((failures + 1))
  fi
  if [[ "$err" == *Sanitizer* || "$err" == *"runtime error"* ]]; then
    echo "FAIL $label: sanitizer report: $err"; failures=$((failures + 1))
  fi
}

usage_line="usage: kelo [OPTION]... OP A B"

case "$case_name" in
  expansion)
    expect 0 "C: 3x2 double
  11  21
  12  22
  13  23" "" -- plus "[1;2;3]" "[10 20]"
    ;;
  collapse)
    # Every imaginary part cancels: the complex result becomes real.
    expect 0 "C: 2x2 double
   6   8
   8  10" "" -- plus "[1+2i; 3+2i]" "[5-2i 7-2i]"
    ;;
  mixed_complex)
    # Complex times real keeps its imaginary plane, signed zeros included.
    expect 0 "C: 2x2 double complex
   1+2i  -0-0i
   3+0i  -0-0i" "" -- times "[1+2i; 3]" "[1 -0]"
    ;;
  nd)
    expect 0 "C: 2x2x2 double
(:,:,1)
  11  12
  21  22
(:,:,2)
  13  14
  23  24" "" -- plus "reshape(1:4, 1, 2, 2)" "[10; 20]"
    expect 0 "C: 0x3 double (empty)" "" -- minus "zeros(0,3)" "[1 2 3]"
    ;;
  comparison)
    expect 0 "C: 2x3 logical
  1  0  0
  0  0  0" "" -- lt "[1 NaN 3]" "[2; -0]"
    expect 0 "C: 2x2 logical
  1  1
  1  1" "" -- eq "[0 -0]" "[-0; 0]"
    ;;
  every_operator)
    # A column [1;2] against a row [2 1]: each deliverable, its own answer.
    while read -r op row1 row2; do
      expect 0 "C: 2x2 $( [[ $op == @(eq|ne|gt|ge|lt|le) ]] && echo logical || echo double)
$(echo "$row1" | tr '|' ' ')
$(echo "$row2" | tr '|' ' ')" "" -- "$op" "[1;2]" "[2 1]"
    done <<'TABLE'
plus    ||3||2          ||4||3
minus   ||-1|||0        |||0|||1
times   ||2||1          ||4||2
rdivide ||0.5||||1      ||||1||||2
ldivide ||||2||||1      ||||1||0.5
eq      ||0||1          ||1||0
ne      ||1||0          ||0||1
gt      ||0||0          ||0||1
ge      ||0||1          ||1||1
lt      ||1||0          ||0||0
le      ||1||1          ||1||0
TABLE
    ;;
  bits)
    # NaN keeps its sign through the sum; a complex element is RE,IM.
    expect 0 "C: 2x2 double
  0xfff8000000000000  0x4000000000000000
  0xfff8000000000000  0x4008000000000000" "" -- --bits plus "[-NaN 1]" "[1;2]"
    expect 0 "C: 2x2 double complex
  0x3ff0000000000000,0x4000000000000000  0x8000000000000000,0x8000000000000000
  0x4008000000000000,0x0000000000000000  0x8000000000000000,0x8000000000000000" "" \
      -- --bits times "[1+2i; 3]" "[1 -0]"
    expect 0 "C: 2x2 logical
  1  0
  1  0" "" -- --bits lt "[1 NaN]" "[2;2]"
    expect 2 "" "kelo: unknown option '--bit'" -- --bit plus 1 2
    ;;
  fallback)
    expect 0 "C: 1x2 double (from the host's builtin times)
  3  6" "" -- times "[1 2]" 3
    expect 0 "C: 1x2 logical (from the host's builtin ge)
  0  1" "" -- ge "[1 2]" "[2 2]"
    ;;
  fallback_other_class)
    expect 1 "" "Error using kelo_plus: builtin plus: the stand-in host supports full double operands only." \
      -- plus "int8([1 2])" "[1;2]"
    expect 1 "" "Error using kelo_eq: builtin eq:" -- eq "[1;2]" "logical([1 0])"
    ;;
  plugin_error)
    expect 1 "" "Error using kelo_plus: Array dimensions are not appropriate." \
      -- plus "[1 2 3]" "[1 2]"
    expect 1 "" "Error using kelo_le: Array dimensions are not appropriate." \
      -- le "zeros(2,3,4)" "ones(2,1,3)"
    ;;
  bad_operand)
    expect 2 "" "kelo: bad operand B (argument 3), column 4: unknown name 'x'.
  [1 x]
     ^" -- plus "[1 2]" "[1 x]"
    expect 2 "" "kelo: bad operand A (argument 2), column 7: row 2 has 1 columns but row 1 has 2." \
      -- minus "[1 2; 3]" 1
    ;;
  unknown_operator)
    expect 2 "" "kelo: unknown operator 'power'" -- power 1 2
    expect 2 "" "$usage_line" -- PLUS 1 2
    ;;
  argument_count)
    expect 2 "" "kelo: expected 3 arguments, got 2" -- plus 1
    expect 2 "" "$usage_line" -- plus 1 2 3
    expect 2 "" "$usage_line" --
    ;;
  missing_deliverable)
    # A copy of the tool with no deliverables beside it.
    lonely=$(mktemp -d)
    cp "$kelo" "$lonely/kelo"
    kelo="$lonely/kelo"
    expect 1 "" "kelo: cannot load kelo_plus:" -- plus "[1;2]" "[1 2]"
    rm -rf "$lonely"
    ;;
  help)
    out=$("$kelo" --help); status=$?
    if [ "$status" -ne 0 ] || [[ "$out" != "$usage_line"* ]]; then
      echo "FAIL kelo --help: exit $status, output: $out"; failures=$((failures + 1))
    fi
    ;;
  *)
    echo "unknown case $case_name"; exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "ok: $case_name"
[ "$failures" -eq 0 ]
