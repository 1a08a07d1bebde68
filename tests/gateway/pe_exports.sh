#!/usr/bin/env bash
# Gateway test of a Windows build, the PE counterpart of exports_test.cpp:
# the export table of each deliverable DLL (objdump -p) names the entry
# point and nothing else. Usage: pe_exports.sh OBJDUMP ENTRY DLL...
set -uo pipefail
objdump=$1 entry=$2
shift 2
failures=0
for dll in "$@"; do
  if ! table=$("$objdump" -p "$dll"); then
    echo "FAIL $dll: $objdump -p failed"; failures=$((failures + 1)); continue
  fi
  names=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && NF == 0 { on = 0 }
               on { print $NF }' <<<"$table")
  if [ "$names" != "$entry" ]; then
    echo "FAIL $(basename "$dll") exports: ${names:-nothing}, expected only $entry"
    failures=$((failures + 1))
  fi
done
echo "pe_exports: $# DLLs, $failures failed"
[ "$failures" -eq 0 ]
