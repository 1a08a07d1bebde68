#!/usr/bin/env bash
# Benchmarks: two runs side by side, per shape and operator case: the
# walk over the fair limit and over the constant-extent nest (plain), from
# each run's latest.csv, with the change of walk / fair from the first run
# to the second. Each ratio comes from one run, so the machine's drift
# between the runs cancels in each.
# Usage: bench/compare.sh BEFORE.csv AFTER.csv
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: bench/compare.sh BEFORE.csv AFTER.csv" >&2; exit 2; }
awk -F, '
  FNR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; ++run; next }
  { key = $1 " " $2 " " $3
    if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    fair[run, key] = $column["walk_over_fair"]
    by[run, key] = $column["fair_by"]
    plain[run, key] = $column["walk_ns"] / $column["plain_ns"] }
  END {
    printf "%-5s %-8s %-4s | %8s %8s %7s | %8s %8s | %s\n", "shape", "op", "case",
           "fair 1", "fair 2", "2/1", "plain 1", "plain 2", "fair by (2)"
    for (i = 1; i <= n; ++i) {
      k = order[i]; split(k, part, " ")
      change = fair[1, k] > 0 && fair[2, k] > 0 ? fair[2, k] / fair[1, k] : -1
      printf "%-5s %-8s %-4s | %8.3f %8.3f %7.2f | %8.3f %8.3f | %s\n", part[1],
             part[2], part[3], fair[1, k], fair[2, k], change, plain[1, k],
             plain[2, k], by[2, k]
    }
  }' "$1" "$2"
