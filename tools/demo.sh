#!/usr/bin/env bash
# Demo: the command-line tool calling the plug-ins through the stand-in
# host, then the Octave demo when Octave and its MEX files are there.
# Usage: tools/demo.sh BUILD_DIR (make demo has built what it runs).
set -u
build=${1:?usage: tools/demo.sh BUILD_DIR}
repo=$(cd "$(dirname "$0")/.." && pwd)
kelo="$build/kelo"
if [ ! -x "$kelo" ]; then
  echo "demo: $kelo is missing; run make build first" >&2
  exit 1
fi
failures=0

# show STATUS OP A B: prints the command, runs it, and counts a failure
# when the exit status is not the expected one.
show() {
  local want=$1; shift
  printf '\n$ %s' "$kelo"
  for arg in "$@"; do
    if [[ "$arg" =~ ^[A-Za-z0-9.:+-]+$ ]]; then printf ' %s' "$arg"
    else printf " '%s'" "$arg"; fi
  done
  printf '\n'
  "$kelo" "$@" 2>&1
  local status=$?
  if [ "$status" -ne "$want" ]; then
    echo "demo: exit status $status, expected $want" >&2
    failures=$((failures + 1))
  elif [ "$status" -ne 0 ]; then
    echo "(exit status $status, as expected)"
  fi
}

section() { printf '\n== %s\n' "$1"; }

section "Expansion: a column with a row"
show 0 plus "[1;2;3]" "[10 20 30 40]"
show 0 minus "[10;20]" "[1 2 3]"

section "Expansion in N dimensions: 1x2x2 with 2x1"
show 0 times "reshape(1:4, 1, 2, 2)" "[10; 100]"
show 0 plus "zeros(0,3)" "[1 2 3]"

section "Complex: a mixed case, and a collapse when imaginary parts cancel"
show 0 times "[1+2i; 3-1i]" "[2 -0]"
show 0 plus "[1+2i; 3+2i]" "[5-2i 7-2i]"

section "Division: signed zeros and infinities follow IEEE 754"
show 0 rdivide "[1 -1 0]" "[0; -0]"
show 0 ldivide "[2; 4]" "[1 -8]"

section "Comparisons give logical arrays"
show 0 eq "[0 NaN 3]" "[-0; 3]"
show 0 ne "[0 NaN 3]" "[-0; 3]"
show 0 gt "[1 2 3]" "[2; 0]"
show 0 ge "[1 2 3]" "[2; 0]"
show 0 lt "[1+5i 2]" "[2; 1]"
show 0 le "reshape(1:6, 1, 3, 2)" "[2; 4]"

section "Fallback: same shape or a scalar goes to the host's builtin"
show 0 plus "[1 2; 3 4]" 10
show 0 minus "[1 2]" "[3 4]"

section "Other classes: expanded by copy, then the host's builtin on the equal-sized pair"
show 0 plus "[1;2;3]" "single([1 2])"
show 0 bitand "uint8([12; 10])" "uint8([10 6 1])"
show 1 plus "int8([1 2])" "[1; 2]"
show 0 --explain max "[1;2;3]" "single([1 2])"

section "max and min: kernels of their own, by the rules read from the host's max and min"
show 0 --bits max "[1; NaN; -0]" "[0 2]"
show 0 --explain min "[1;2;3]" "[1 2]"

section "Errors: incompatible shapes, and a bad operand"
show 1 plus "[1 2 3]" "[1 2]"
show 2 plus "[1 2]" "[1 x]"

if [ -f "$build/octave/kelo_plus.mex" ] && command -v octave-cli >/dev/null &&
   [ -f "$repo/octave/demo.m" ]; then
  section "The same plug-ins in GNU Octave"
  octave_build=$(cd "$build/octave" && pwd)
  # --no-history: Octave 7 otherwise reports a failed history save at exit.
  echo "\$ octave-cli --no-gui --quiet --no-init-file --no-history --eval \"addpath('$octave_build'); run('$repo/octave/demo.m')\""
  if ! octave-cli --no-gui --quiet --no-init-file --no-history \
       --eval "addpath('$octave_build'); run('$repo/octave/demo.m')"; then
    echo "demo: the Octave demo failed" >&2
    failures=$((failures + 1))
  fi
else
  # One line that says why, and what to do to get the Octave part.
  if grep -qs '^KELO_OCTAVE:BOOL=OFF' "$build/CMakeCache.txt"; then
    why="this build has -DKELO_OCTAVE=OFF; configure it with -DKELO_OCTAVE=ON"
  elif ! command -v octave-cli >/dev/null; then
    why="GNU Octave is not installed; for it: sudo apt-get install -y octave liboctave-dev, then make demo"
  else
    why="Octave's development files (mkoctfile, mex.h) are missing; for them: sudo apt-get install -y liboctave-dev, then make demo"
  fi
  printf '\n== Octave part skipped: %s\n' "$why"
fi

echo
if [ "$failures" -ne 0 ]; then
  echo "demo: $failures unexpected results" >&2
  exit 1
fi
echo "demo: done (the errors above are the expected ones)"
