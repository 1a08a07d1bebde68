#!/usr/bin/env bash
# Builds each configured build folder and runs its ctest suites. A failed
# build or a failed suite does not stop the others: every folder is tried,
# the failures are listed at the end, and the exit status is 1 if any.
# Usage: tools/run-suites.sh JOBS BUILD_DIR...
set -u
jobs=${1:?usage: tools/run-suites.sh JOBS BUILD_DIR...}
shift
failures=()
for dir in "$@"; do
  echo "== $dir: build"
  # -k 0: ninja goes on past a failed target, so every compile error shows.
  if ! cmake --build "$dir" -j "$jobs" -- -k 0; then
    # Its test programs may be stale or missing: the suites are not run.
    failures+=("build of $dir (its suites were not run)")
    continue
  fi
  echo "== $dir: ctest"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") || failures+=("ctest in $dir")
  if [ -f "$dir/CMakeCache.txt" ] && grep -q '^KELO_OCTAVE:BOOL=ON' "$dir/CMakeCache.txt" &&
     [ -z "$(cd "$dir" && ctest -N -L octave | grep 'Test *#')" ]; then
    echo "== $dir: the Octave suite was skipped: Octave or its development files are missing" \
         "(apt-get install -y octave liboctave-dev, then make test again)"
  fi
done

echo
if [ ${#failures[@]} -ne 0 ]; then
  echo "make test: FAILED:"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "make test: every suite passed"
