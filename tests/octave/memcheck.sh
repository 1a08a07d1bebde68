#!/usr/bin/env bash
# Runs a short Octave suite (KELO_OCTAVE_QUICK) under valgrind memcheck:
# fails on any invalid read or write, or any definite leak that Octave's
# own suppressions (octave.supp) do not explain.
# Usage: tests/octave/memcheck.sh BUILD_DIR [test_name ...]
set -u
build=${1:?usage: tests/octave/memcheck.sh BUILD_DIR [test_name ...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
mex_dir=$(cd "$build/octave" && pwd) || exit 1
tests=("$@")
[ ${#tests[@]} -gt 0 ] ||
  tests=(test_errors_routing test_complex_oracle test_real_differential test_robustness test_help
         test_delegating_differential test_delegating_call_forms test_xor_shim
         test_delegating_host_expansion)
logs=$(mktemp -d)
status=0
for name in "${tests[@]}"; do
  KELO_OCTAVE_QUICK=1 valgrind --tool=memcheck --error-exitcode=99 \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --keep-debuginfo=yes --num-callers=40 --suppressions="$here/octave.supp" \
    --log-file="$logs/$name.log" \
    octave-cli --no-gui --quiet --no-init-file --no-history \
    --path "$mex_dir" --path "$here/support" "$here/$name.m" >"$logs/$name.out" 2>&1 &
done
wait_status=0
for job in $(jobs -p); do wait "$job" || wait_status=1; done
for name in "${tests[@]}"; do
  summary=$(grep -E 'ERROR SUMMARY' "$logs/$name.log" | sed 's/^==[0-9]*== //')
  leaks=$(grep -E 'definitely lost:' "$logs/$name.log" | sed 's/^==[0-9]*== *//')
  invalid=$(grep -cE 'Invalid (read|write|free)' "$logs/$name.log")
  result=$(grep -E 'passed, [0-9]+ failed' "$logs/$name.out")
  echo "$name: $result; $summary; invalid accesses: $invalid; ${leaks:-definitely lost: 0 bytes}"
  if ! grep -q 'ERROR SUMMARY: 0 errors' "$logs/$name.log" || ! grep -q ' 0 failed' "$logs/$name.out"; then
    status=1
    echo "  log: $logs/$name.log"
  fi
done
[ "$status" -eq 0 ] && [ "$wait_status" -eq 0 ] && rm -rf "$logs"
echo "memcheck: $([ "$status" -eq 0 ] && [ "$wait_status" -eq 0 ] && echo clean || echo FAILED)"
[ "$status" -eq 0 ] && [ "$wait_status" -eq 0 ]
