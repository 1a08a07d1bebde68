#!/usr/bin/env bash
# Runs a test with its own scratch folder as TMPDIR: the folder is emptied
# first, so what a killed run left behind goes at the next run (or with the
# build folder), whether or not the test's own clean-up ran.
# Usage: in_scratch.sh SCRATCH_DIR COMMAND [ARGS...]
set -eu
scratch=$1
shift
rm -rf "$scratch"
mkdir -p "$scratch"
export TMPDIR=$scratch
exec "$@"
