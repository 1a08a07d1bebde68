#!/usr/bin/env bash
# Packaging check: installs the Octave package TARBALL into a temporary
# package prefix with temporary package lists (the user's configuration is
# untouched), loads it, calls every function once with an expansion against
# Octave's own operator, and uninstalls it. Usage: check_package.sh TARBALL
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 TARBALL" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/kelo-package-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

# HOME points into the temporary folder too, so that nothing Octave writes
# at startup or exit (history, user configuration) lands in the user's.
HOME=$work octave-cli --no-gui --no-init-file --no-history --quiet \
  --path "$here" --eval "check_package ('$tarball', '$work')"
