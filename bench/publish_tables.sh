#!/usr/bin/env bash
# Benchmarks: writes the tables of docs/performance.md and the README from
# one run's results, each between its markers "<!-- begin: bench/TABLE -->"
# and "<!-- end: bench/TABLE -->", where TABLE (readme_tables.sh,
# readme_function_tables.sh, sweep_summary.sh, function_tables.sh grid on
# the manual's page; function_tables.sh readme, readme_tables.sh and
# sweep_summary.sh in the README too) is the script
# that makes it. Everything outside the markers is left as it is.
# Usage: bench/publish_tables.sh [--check] [--page PAGE] [RESULTS_DIR]
#   (default bench/results); --check writes nothing and fails when a table
#   on a page is not what its script makes of those results; --page
#   (docs/performance.md or README.md) takes that page alone.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
check=0
only=
while [ $# -gt 0 ]; do
  case $1 in
    --check) check=1; shift ;;
    --page) only=$2; shift 2 ;;
    *) break ;;
  esac
done
dir=${1:-$repo/bench/results}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Page, table (its script and the script's first word, if any), and what
# the script reads: the results folder, or the file named.
tables=(
  "docs/performance.md|readme_tables.sh|/latest.csv"
  "docs/performance.md|readme_function_tables.sh|"
  "docs/performance.md|sweep_summary.sh|"
  "docs/performance.md|function_tables.sh grid|"
  "README.md|function_tables.sh readme|"
  "README.md|readme_tables.sh|/latest.csv"
  "README.md|sweep_summary.sh|"
)

status=0
for page in docs/performance.md README.md; do
  [ -z "$only" ] || [ "$only" = "$page" ] || continue
  cp "$repo/$page" "$scratch/page"
  for entry in "${tables[@]}"; do
    IFS='|' read -r onPage table input <<<"$entry"
    [ "$onPage" = "$page" ] || continue
    begin="<!-- begin: bench/$table -->"
    end="<!-- end: bench/$table -->"
    if ! grep -qxF "$begin" "$scratch/page" || ! grep -qxF "$end" "$scratch/page"; then
      echo "publish_tables: $page has no markers for bench/$table" >&2
      exit 1
    fi
    read -r script mode <<<"$table"
    # shellcheck disable=SC2086  # no mode, no word
    "$repo/bench/$script" $mode "$dir$input" >"$scratch/table"
    awk -v begin="$begin" -v end="$end" -v table="$scratch/table" '
      $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
      $0 == end { skip = 0 }
      !skip { print }' "$scratch/page" >"$scratch/next"
    mv "$scratch/next" "$scratch/page"
  done
  if [ $check -eq 1 ]; then
    if ! diff -u "$repo/$page" "$scratch/page"; then
      echo "publish_tables: the tables of $page are not what the scripts make" \
           "of $dir (run bench/publish_tables.sh)" >&2
      status=1
    fi
  else
    cp "$scratch/page" "$repo/$page"
    echo "written: $repo/$page"
  fi
done
exit $status
