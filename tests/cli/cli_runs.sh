#!/usr/bin/env bash
# Command-line tool tests: runs of the built binary, one named case per
# ctest entry. Usage: cli_runs.sh KELO CASE. Checks exit status, the
# exact standard output and the standard error text.
set -u
kelo=$1
case_name=$2
# A cross build runs the tool under its emulator: KELO_EMULATOR holds that
# command's words (tools/emulate TARGET); empty for a native build.
read -r -a emulator <<<"${KELO_EMULATOR:-}"
# Under wine or qemu-user a ulimit binds the emulator, not the tool.
limits_reach_tool=${KELO_LIMITS_REACH_TOOL:-yes}
failures=0

# expect STATUS STDOUT STDERR_PART -- ARGS...: STDERR_PART must occur in
# standard error ("" expects it empty).
expect() {
  local want_status=$1 want_out=$2 want_err=$3
  shift 4
  local out err status
  err_file=$(mktemp)
  out=$("${emulator[@]}" "$kelo" "$@" 2>"$err_file")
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

# expect_limited -v KB | -s KB, then STATUS STDOUT STDERR_PART -- ARGS...:
# expect, with the address space (-v) or the stack (-s) limited.
expect_limited() {
  local option=$1 limit=$2; shift 2
  if [ "$limits_reach_tool" = no ]; then
    echo "skip (emulated, ulimit $option binds the emulator): kelo ${*:5}"; return
  fi
  if [ "$option" = -v ] && [ "$sanitized" = yes ]; then
    echo "skip (sanitizer build, no memory limit): kelo ${*:5}"; return
  fi
  local saved_failures=$failures
  failures=$(
    if ulimit "$option" "$limit"; then expect "$@" >&2
    else echo "FAIL cannot set ulimit $option $limit" >&2; failures=$((failures + 1)); fi
    echo "$failures" )
  [ "$failures" -eq "$saved_failures" ] || echo "     (with ulimit $option $limit)"
}

# expect_streamed KB LINES LAST_LINE -- ARGS...: a result too large to hold
# in a shell variable, printed under a memory limit; checks exit 0, the
# number of lines and the last one.
expect_streamed() {
  local limit=$1 want_lines=$2 want_last=$3
  shift 4
  if [ "$limits_reach_tool" = no ]; then
    echo "skip (emulated, ulimit -v binds the emulator): kelo $*"; return
  fi
  if [ "$sanitized" = yes ]; then
    echo "skip (sanitizer build, no memory limit): kelo $*"; return
  fi
  local summary
  summary=$( (ulimit -v "$limit" && "${emulator[@]}" "$kelo" "$@"; echo "exit $?" >&2) 2>&1 |
             awk '/^exit [0-9]+$/ {status = $0; next}
                  {lines++; last = $0}
                  END {print status "|" lines "|" last}' )
  if [ "$summary" != "exit 0|$want_lines|$want_last" ]; then
    echo "FAIL kelo $* (ulimit -v $limit): exit|lines|last line = $summary"
    failures=$((failures + 1))
  fi
}

# Memory limits do not combine with a sanitizer's shadow memory.
sanitized=no
grep -q __asan_init "$kelo" 2>/dev/null && sanitized=yes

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
  summary)
    expect 0 "C: 2x3x4 double
  24 elements, the first 3 and the last 3 in storage order:
  C(1) = 2
  C(2) = 3
  C(3) = 4
  ...
  C(22) = 23
  C(23) = 24
  C(24) = 25" "" -- --summary plus "reshape(1:24, 2, 3, 4)" "[1 1 1]"
    expect 0 "C: 1x2 double (from the host's builtin minus)
  2 elements in storage order:
  C(1) = 0xfff8000000000000
  C(2) = 0x8000000000000000" "" -- --summary --bits minus "[-NaN -0]" 0
    ;;
  nesting)
    # Calls nest at most 256 deep: the 257th is named, whatever the stack.
    deep=$(printf 'int8(%.0s' $(seq 26000))1
    caret_line="                                         ^"
    expect 2 "" "kelo: bad operand A (argument 2), column 1281: function calls nest deeper than 256 levels.
  ...(int8(int8(int8(int8(int8(int8(int8(int8(int8(int8(int8(int8(int8(int8(in...
$caret_line" -- plus "$deep" 1
    expect_limited -s 2048 2 "" "column 1281: function calls nest deeper than 256 levels." \
      -- plus "$deep" 1
    ok256=$(printf 'double(%.0s' $(seq 256))-0$(printf ')%.0s' $(seq 256))
    expect 0 "C: 2x1 double (from the host's builtin times)
  -0
  -0" "" -- times "[1;2]" "$ok256"
    ;;
  bounds)
    # Sizes that input alone could drive past the machine are refused
    # before anything is built.
    while IFS='|' read -r literal column reason; do
      expect 2 "" "kelo: bad operand B (argument 3), column $column: $reason." \
        -- plus 1 "$literal"
    done <<'TABLE'
1:1e12|1|the range has too many elements
[0:16777215 0]|2|too many elements
zeros(1e6, 1e6)|1|too many elements
ones(16777217, 1)|1|too many elements
reshape(1:6, 1e9, [])|1|reshape cannot spread 6 elements over the given dimensions
zeros(0:64)|7|an operand has at most 64 dimensions
reshape(ones(4096), 1:16777216)|21|the literal builds more than 33554432 elements in all
TABLE
    # Within the parser's bounds, the host's limits end the call; a 32-bit
    # host cannot count those 8 GiB in its size_t.
    too_large="Out of memory."
    [ "${KELO_POINTER_BITS:-64}" = 32 ] && too_large="Requested array exceeds the maximum size."
    expect 1 "" "Error using kelo_plus: $too_large" \
      -- plus "ones(16777216,1)" "ones(1,64)"
    # 2^48 elements: beyond a signed 32-bit count, and beyond the plane limit.
    expect 1 "" "Error using kelo_plus: " -- plus "ones(16777216,1)" "ones(1,16777216)"
    ;;
  memory)
    # A 16777216x8 result (1 GiB) under a 2 GB limit: printed, or here
    # summarised, never an abort.
    expect_limited -v 2000000 0 "C: 16777216x8 double
  134217728 elements, the first 3 and the last 3 in storage order:
  C(1) = 2
  C(2) = 2
  C(3) = 2
  ...
  C(134217726) = 2
  C(134217727) = 2
  C(134217728) = 2" "" -- --summary plus "ones(16777216,1)" "ones(1,8)"
    # Printing streams: 8388608 elements under a limit far below what
    # holding their text would need.
    expect_streamed 250000 4194305 "  2  2" -- plus "ones(4194304,1)" "ones(1,2)"
    # Out of memory while reading the operands, and inside the call.
    expect_limited -v 100000 1 "" "kelo: out of memory" \
      -- plus "ones(16777216,1)" "ones(1,8)"
    expect_limited -v 400000 1 "" "Error using kelo_plus: Out of memory." \
      -- plus "ones(16777216,1)" "ones(1,8)"
    ;;
  memory_full_print)
    # The same 1 GiB result printed in full: 400 MB of text under the 2 GB
    # limit, which text held in memory (about 43 bytes a value) would pass.
    expect_streamed 2000000 16777217 "  2  2  2  2  2  2  2  2" \
      -- plus "ones(16777216,1)" "ones(1,8)"
    ;;
  write_error)
    if [ -w /dev/full ]; then
      for args in 'plus [1;2] [1,2]' '--summary plus 1 2' '--help'; do
        read -r -a words <<<"$args"
        err=$("${emulator[@]}" "$kelo" "${words[@]}" 2>&1 >/dev/full); status=$?
        if [ "$status" -ne 1 ] ||
           [ "$err" != "kelo: cannot write to standard output: No space left on device" ]; then
          echo "FAIL kelo $args >/dev/full: exit $status, stderr: $err"
          failures=$((failures + 1))
        fi
      done
      # A result of many blocks stops at the first failed block.
      err=$("${emulator[@]}" "$kelo" plus "ones(4096,1)" "ones(1,4096)" 2>&1 >/dev/full); status=$?
      if [ "$status" -ne 1 ] || [[ "$err" != *"cannot write to standard output"* ]]; then
        echo "FAIL kelo (large) >/dev/full: exit $status, stderr: $err"
        failures=$((failures + 1))
      fi
    else
      echo "skip: no /dev/full"
    fi
    err=$("${emulator[@]}" "$kelo" plus 1 2 2>&1 >&-); status=$?
    if [ "$status" -ne 1 ] || [[ "$err" != "kelo: cannot write to standard output: "* ]]; then
      echo "FAIL kelo plus 1 2 >&-: exit $status, stderr: $err"; failures=$((failures + 1))
    fi
    ;;
  escaped_messages)
    # One line per message, the caret under the culprit in the escaped text.
    expect 2 "" 'kelo: bad operand A (argument 2), column 6: unknown name '"'x'"'.
  [1\t2\nx]
         ^' -- plus $'[1\t2\nx]' 1
    expect 2 "" 'kelo: bad operand B (argument 3), column 6: expected a number, found '"'\\xc3'"'.
  [1 2 \xc3\xa9]
       ^' -- plus 1 $'[1 2 \xc3\xa9]'
    expect 2 "" 'kelo: bad operand A (argument 2), column 4: unexpected '"'\\x01'"' after the operand.
  \t\t1\x01
       ^' -- plus $'\t\t1\x01' 1
    expect 2 "" "kelo: unknown operator 'pl\\nus'" -- $'pl\nus' 1 2
    expect 2 "" "kelo: unknown option '--\\xff'" -- $'--\xff' plus 1 2
    ;;
  fallback)
    expect 0 "C: 1x2 double (from the host's builtin times)
  3  6" "" -- times "[1 2]" 3
    expect 0 "C: 1x2 logical (from the host's builtin ge)
  0  1" "" -- ge "[1 2]" "[2 2]"
    ;;
  fallback_other_class)
    # Other classes expand too: copied out to C's shape, then the host's
    # builtin answers by its class rules (single arithmetic in single,
    # integers rounded and saturated, comparisons logical).
    expect 0 "C: 3x2 single (from the host's builtin plus)
  2  3
  3  4
  4  5" "" -- plus "[1;2;3]" "single([1 2])"
    expect 0 "C: 2x2 int8 (from the host's builtin plus)
   127     0
     0  -128" "" -- plus "int8([100;-100])" "int8([100 -100])"
    expect 0 "C: 2x1 uint8 (from the host's builtin rdivide)
  4
  0" "" -- rdivide "uint8([7;0])" 2
    expect 0 "C: 2x2 logical (from the host's builtin eq)
  1  0
  0  1" "" -- eq "[1;2]" "int16([1 2])"
    expect 0 "C: 2x2 double (from the host's builtin minus)
  -64  -65
  -65  -66" "" -- minus "logical([1;0])" "char([65 66])"
    # The host's refusals stand: two integer classes, an integer array
    # with a double array; shapes that do not fit end in kelo's own error.
    expect 1 "" "Error using kelo_plus: builtin plus: Integers can only be combined with integers of the same class, or scalar doubles." \
      -- plus "int8([1 2])" "[1;2]"
    expect 1 "" "Error using kelo_times: builtin times: Integers can only be combined" \
      -- times "int8([1;2])" "uint8([1 2])"
    expect 1 "" "Error using kelo_lt: Array dimensions are not appropriate." \
      -- lt "[1 2]" "single([1 2 3])"
    ;;
  bit_functions)
    expect 0 "C: 3x2 uint8 (from the host's builtin bitand)
  1  1
  0  2
  1  3" "" -- bitand "uint8([1;2;3])" "uint8([1 3])"
    expect 0 "C: 2x2 int8 (from the host's builtin bitor)
  -1  -1
   3   7" "" -- bitor "int8([-1;2])" "int8([1 5])"
    expect 0 "C: 2x2 double (from the host's builtin bitxor)
  0  6
  2  4" "" -- bitxor "[3;1]" "[3 5]"
    expect 1 "" "Error using kelo_bitand: builtin bitand: Double inputs must have integer values in the range of ASSUMEDTYPE." \
      -- bitand "[1;-2]" "[1 2]"
    expect 1 "" "Error using kelo_bitor: builtin bitor: Inputs must have the same integer class, or one must be a double scalar." \
      -- bitor "int8([1;2])" "int16([1 2])"
    ;;
  explain)
    # One call per route family: the host's builtin unchanged, the walk,
    # a delegating function, an operator delegated for another class.
    expect 0 "kelo_and: A 1x2 double, B 1x2 double
route: the host's builtin and, the call unchanged (nothing to expand: no walk, no copy)" "" \
      -- --explain and "[1 2]" "[3 4]"
    expect 0 "kelo_plus: A 2x2 double, B 1x1 single
route: the host's builtin plus, the call unchanged (nothing to expand: no walk, no copy)" "" \
      -- --explain plus "[1 2; 3 4]" "single(2)"
    expect 0 "kelo_plus: A 3x1 double, B 1x2 double
route: the walk (kernel plus)
C: 3x2, 6 elements; case RealReal
run: 3 elements (dimension 0), A moves, B held
rows: 2 (dimension 1), steps A 0, B 1
sheets: 1 (none), steps A 0, B 0
traits: no packing, holds runs and columns in registers
tile: none; odometer from dimension 2
strategy: Sheets
instance: runs of 3, the length a constant
copy: baseline" "" -- --explain plus "[1;2;3]" "[1 2]"
    # max and min: the rule read from the host, then the direct kernel: the
    # stand-in prefers A's zero but B's NaN, a rule the walk's kernel does
    # not take, so doubles too go by the loop nest; a pair of two classes
    # delegated.
    expect 0 "kelo_max: A 3x1 double, B 1x2 double
rule: read from the host's max on double: NaN left out; -0 vs +0: A's; two NaNs: B's bits
C: 3x2 double, 6 elements
route: the direct kernel by a loop nest in double over C's dimensions in 2 groups, both operands read in place
strategy: none (no walk)" "" -- --explain max "[1;2;3]" "[1 2]"
    expect 0 "kelo_min: A 2x1 int64, B 1x3 int64
C: 2x3 int64, 6 elements
route: the direct kernel by a loop nest in int64 over C's dimensions in 2 groups, both operands read in place
strategy: none (no walk)" "" -- --explain min "int64([1;2])" "int64([1 2 3])"
    # A logical or a char pair: the class of the answer is the host's (the
    # stand-in answers both in double), the codes' max or min computed here.
    expect 0 "kelo_max: A 2x1 logical, B 1x2 logical
rule: read from the host's max on logical: the codes' max, in double
C: 2x2 double, 4 elements
route: the direct kernel by a loop nest on the codes of logical over C's dimensions in 2 groups, both operands read in place
strategy: none (no walk)" "" -- --explain max "logical([1;0])" "logical([0 1])"
    expect 0 "C: 2x3 double
   65   65   65
   66   67  200" "" -- min "char([65;200])" "char([66 67 255])"
    expect 0 "kelo_max: A 3x1 double, B 1x2 single
route: delegating (the direct kernel takes two real operands of one numeric, logical or char class whose shapes fit): each operand not of C's shape is copied out to it, then the host's builtin max
C: 3x2, 6 elements
copy A: 3x1 double copied out to 3x2, 48 bytes
copy B: 1x2 single copied out to 3x2, 24 bytes
copied: 72 bytes in all, freed when the builtin has answered
builtin: max(A2, B2) on the pair of C's shape; its answer is C, its class and errors the host's
strategy: none (no walk: the host computes every element)" "" -- --explain max "[1;2;3]" "single([1 2])"
    expect 0 "kelo_bitxor: A 2x3 uint16, B 1x3 uint16
route: delegating (kelo_bitxor only expands): each operand not of C's shape is copied out to it, then the host's builtin bitxor
C: 2x3, 6 elements
copy A: 2x3 uint16 has C's shape: passed as it is, not copied
copy B: 1x3 uint16 copied out to 2x3, 12 bytes
copied: 12 bytes in all, freed when the builtin has answered
builtin: bitxor(A2, B2) on the pair of C's shape; its answer is C, its class and errors the host's
strategy: none (no walk: the host computes every element)" "" \
      -- --explain bitxor "uint16([1 2 3; 4 5 6])" "uint16([1 1 1])"
    expect 0 "kelo_lt: A 3x1 complex double, B 1x2 single
route: delegating (the kernels read two double operands only): each operand not of C's shape is copied out to it, then the host's builtin lt
C: 3x2, 6 elements
copy A: 3x1 complex double copied out to 3x2, 96 bytes (both planes)
copy B: 1x2 single copied out to 3x2, 24 bytes
copied: 120 bytes in all, freed when the builtin has answered
builtin: lt(A2, B2) on the pair of C's shape; its answer is C, its class and errors the host's
strategy: none (no walk: the host computes every element)" "" \
      -- --explain lt "[1i;2;3]" "single([1 2])"
    # and, or and xor read each operand once into a mask of bytes, written
    # out in C's shape (an operand of C's shape first, into C itself); a
    # NaN or a complex operand is delegated, and names why.
    expect 0 "kelo_xor: A 2x1 int64, B 1x3 double
route: the direct kernel (xor of non-zero-ness: each operand read once, in its own class, into a mask of bytes)
C: 2x3 logical, 6 elements
mask A: 2x1 int64 read in place into 2 bytes, written out into C: levels 2 moves, 3 held
mask B: 1x3 double read in place into 3 bytes, written out into a block of C's shape: levels 2 held, 3 moves
combine: one loop over C, xor of the two masks
strategy: none (no walk)" "" -- --explain xor "int64([1;2])" "[0 1 2]"
    expect 0 "kelo_and: A 1x1x3 char, B 2x2x3 logical
route: the direct kernel (and of non-zero-ness: each operand read once, in its own class, into a mask of bytes)
C: 2x2x3 logical, 12 elements
mask A: 1x1x3 char read in place into 3 bytes, written out into a block of C's shape: levels 4 held, 3 moves
mask B: 2x2x3 logical read in place, its mask written into C (C's shape)
combine: one loop over C, and of the two masks
strategy: none (no walk)" "" -- --explain and "char(reshape([97 0 98], 1, 1, 3))" "logical(ones(2,2,3))"
    expect 0 "kelo_or: A 2x1 double, B 1x3 double
route: delegating (a NaN, for the host to raise its own error): each operand not of C's shape is copied out to it, then the host's builtin or
C: 2x3, 6 elements
copy A: 2x1 double copied out to 2x3, 48 bytes
copy B: 1x3 double copied out to 2x3, 48 bytes
copied: 96 bytes in all, freed when the builtin has answered
builtin: or(A2, B2) on the pair of C's shape; its answer is C, its class and errors the host's
strategy: none (no walk: the host computes every element)" "" -- --explain or "[NaN;2]" "[0 1 2]"
    expect 0 "kelo_and: A 2x1 complex double, B 1x3 single
route: delegating (a complex operand): each operand not of C's shape is copied out to it, then the host's builtin and
C: 2x3, 6 elements
copy A: 2x1 complex double copied out to 2x3, 96 bytes (both planes)
copy B: 1x3 single copied out to 2x3, 24 bytes
copied: 120 bytes in all, freed when the builtin has answered
builtin: and(A2, B2) on the pair of C's shape; its answer is C, its class and errors the host's
strategy: none (no walk: the host computes every element)" "" \
      -- --explain and "[1;2i]" "single([0 1 2])"
    expect 0 "kelo_or: A 2x1 double, B 1x2 single
route: delegating (a class pair the host may convert to one class first): each operand not of C's shape is copied out to it, then the host's builtin or
C: 2x2, 4 elements
copy A: 2x1 double copied out to 2x2, 32 bytes
copy B: 1x2 single copied out to 2x2, 16 bytes
copied: 48 bytes in all, freed when the builtin has answered
builtin: or(A2, B2) on the pair of C's shape; its answer is C, its class and errors the host's
strategy: none (no walk: the host computes every element)" "" -- --explain or "[1;0]" "single([0 1])"
    # Incompatible shapes end the delegating route before any copy.
    expect 1 "kelo_power: A 1x3 double, B 1x2 int8
route: delegating (kelo_power only expands): each operand not of C's shape is copied out to it, then the host's builtin power" \
      "Error using kelo_power: Array dimensions are not appropriate." \
      -- --explain power "[1 2 3]" "int8([1 2])"
    ;;
  delegating)
    # The functions that delegate to the host: the stand-in's own answers.
    expect 0 "C: 3x2 double (from the host's builtin power)
   1   1
   4   8
   9  27" "" -- power "[1;2;3]" "[2 3]"
    expect 0 "C: 2x2 single (from the host's builtin max)
  1  5
  0  5" "" -- max "[1;NaN]" "single([0 5])"
    # A same-class pair is kelo_max's own: no note, whatever the first
    # call asked the host.
    expect 0 "C: 2x2 double
  1  5
  0  5" "" -- max "[1;NaN]" "[0 5]"
    # and, or and xor: the walk answers (no note), a NaN the host's error.
    expect 0 "C: 2x2 logical
  0  1
  1  0" "" -- xor "[1;0]" "logical([1 0])"
    expect 0 "C: 2x3 logical
  0  1  1
  0  1  1" "" -- and "[1;2]" "[0 1 2]"
    expect 1 "" "Error using kelo_or: builtin or: NaN's cannot be converted to logicals." \
      -- or "[1;NaN]" "[1 0]"
    expect 1 "" "Error using kelo_mod: Array dimensions are not appropriate." \
      -- mod "[1 2 3]" "[1 2]"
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
    expect 2 "" "kelo: unknown operator 'mtimes'" -- mtimes 1 2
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
    # On Windows the tool needs the stand-in host's DLLs (and on 32-bit
    # Windows the runtime's) beside it.
    cp "$(dirname "$kelo")"/lib{mx,mex,gcc,winpthread}*.dll "$lonely/" 2>/dev/null
    kelo="$lonely/kelo"
    expect 1 "" "kelo: cannot load kelo_plus:" -- plus "[1;2]" "[1 2]"
    rm -rf "$lonely"
    ;;
  help)
    for args in --help -h "--bits --help" "--summary -h plus"; do
      out=$("${emulator[@]}" "$kelo" $args); status=$?
      if [ "$status" -ne 0 ] || [[ "$out" != "$usage_line"* ]]; then
        echo "FAIL kelo $args: exit $status, output: $out"; failures=$((failures + 1))
      fi
    done
    ;;
  *)
    echo "unknown case $case_name"; exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "ok: $case_name"
[ "$failures" -eq 0 ]
