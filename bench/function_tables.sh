#!/usr/bin/env bash
# Benchmarks: the tables of the 24 names the host answers or fixes, from one
# run's octave_functions.csv and octave_functions.txt
# (bench/octave_function_ratios.m; bench/publish_tables.sh puts them in
# place). `grid` is every ratio by name, shape and class for
# docs/performance.md; `readme` the README's summary: the machine's state,
# the first measurement's table measured again, and per name and shape the
# worst ratio over the classes, each against its target, misses in bold.
# Targets: a direct kernel (and, or, xor, max, min) at most 1.2 times
# kelo_plus, and at most 2.0 times the native broadcast wherever kelo_plus
# is within 1.7 times native A + B; the delegating route at most 1.0 times
# the repmat line.
# Usage: bench/function_tables.sh grid|readme [DIR]   (default bench/results)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?usage: bench/function_tables.sh grid|readme [DIR]}
dir=${2:-$repo/bench/results}
csv=$dir/octave_functions.csv
state=$(sed -n 's/^state: //p' "$dir/octave_functions.txt")
awk -F, -v mode="$mode" -v state="$state" '
  FNR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
  function v(name) { return $column[name] }
  $column["rounds"] == 0 { refused[++refusals] = "`" v("name") "` of " v("class"); next }
  { name = v("name"); shape = v("shape"); cls = v("class")
    if (!(name in seen)) { seen[name] = 1; order[++names] = name; kind[name] = v("kind") }
    if (shape !~ /^E/ && !(shape in shapeSeen)) { shapeSeen[shape] = 1; shapes[++nshapes] = shape }
    if (!(cls in classSeen)) { classSeen[cls] = 1; classes[++nclasses] = cls }
    k = name SUBSEP shape SUBSEP cls
    has[k] = 1
    native[k] = v("kelo_over_native"); repmat[k] = v("kelo_over_repmat")
    plus[k] = v("kelo_over_plus"); plusNative[k] = v("plus_over_native")
    ms[k] = v("kelo_ms"); msNative[k] = v("native_ms"); msRepmat[k] = v("repmat_ms")
    if (v("note") == "no native broadcast") unbroadcast[name] = 1
    if (v("note") == "native timed once") once[name] = 1 }
  function fmt(x) { return x == "" ? "–" : x + 0 < 0.005 ? "<0.01" : sprintf("%.2f", x) }
  # A miss as the table shows it, to two places.
  function miss(x, limit) { return x != "" && sprintf("%.2f", x) + 0 > limit }
  function mark(x, limit) { return miss(x, limit) ? "**" fmt(x) "**" : fmt(x) }
  # Whether the native target holds a direct kernel in this cell.
  function held(k) { return plusNative[k] != "" && plusNative[k] + 0 <= 1.7 }
  function shapeHeader(title,   i) {
    printf "| %s |", title
    for (i = 1; i <= nshapes; ++i) printf " %s |", shapes[i]
    printf "\n|---|"
    for (i = 1; i <= nshapes; ++i) printf "---|"
    printf "\n"
  }
  function grid(   n, c, i, k, cell, name) {
    shapeHeader("name, class")
    for (n = 1; n <= names; ++n) {
      name = order[n]
      for (c = 1; c <= nclasses; ++c) {
        printf "| `%s` %s |", name, classes[c]
        for (i = 1; i <= nshapes; ++i) {
          k = name SUBSEP shapes[i] SUBSEP classes[c]
          if (!(k in has)) { printf " refused |"; continue }
          if (kind[name] == "direct")
            cell = mark(plus[k], 1.2) " / " (held(k) ? mark(native[k], 2.0) : "(" fmt(native[k]) ")") " / " fmt(repmat[k])
          else
            cell = mark(repmat[k], 1.0) " / " fmt(native[k])
          printf " %s |", cell
        }
        printf "\n"
      }
    }
  }
  # The worst over the classes of one ratio; "" where no class counts.
  function worst(table, name, shape, onlyHeld,   c, k, w) {
    w = ""
    for (c = 1; c <= nclasses; ++c) {
      k = name SUBSEP shape SUBSEP classes[c]
      if (!(k in has) || table[k] == "" || (onlyHeld && !held(k))) continue
      if (w == "" || table[k] + 0 > w + 0) w = table[k]
    }
    return w
  }
  function range(table, shape, list,   part, n, i, k, lo, hi) {
    n = split(list, part, " ")
    lo = ""; hi = ""
    for (i = 1; i <= n; ++i) {
      k = part[i] SUBSEP shape SUBSEP (shape == "T1" ? "int16" : "double")
      if (!(k in has) || table[k] == "") continue
      if (lo == "" || table[k] + 0 < lo + 0) lo = table[k]
      if (hi == "" || table[k] + 0 > hi + 0) hi = table[k]
    }
    return lo == "" ? "–" : sprintf("%.2f–%.2f", lo, hi)
  }
  function opening(label, shape, list, direct) {
    printf "| %s: %s | %s | %s | %s |\n", label, list, range(native, shape, list),
           range(repmat, shape, list),
           direct ? "direct: kelo / `kelo_plus` " range(plus, shape, list) " (at most 1.2); native at most 2.0 where `kelo_plus` is within 1.7" \
                  : "at most 1.0 of the repmat line"
  }
  function readme(   n, i, name, cell, count, missed, p, r, x, k) {
    printf "Machine during the run: %s.\n\n", state
    print "The first measurement of the route, measured again (kelo / native broadcast and kelo / repmat line, the range over the names):"
    print ""
    print "| shape and class | kelo / native broadcast | kelo / repmat line | target |"
    print "|---|---|---|---|"
    opening("2000x1 with 1x2000, double", "E1", "max min and or", 1)
    opening("the same", "E1", "power rem mod atan2 hypot", 0)
    opening("100x1x50 with 1x200x1, double", "E2", "max min and or", 1)
    opening("1e6x1 with 1x2, int16", "T1", "max min and or", 1)
    k = "max" SUBSEP "E1" SUBSEP "double"
    printf "\n`kelo_max` on 2000x1 with 1x2000 takes %.2f ms, Octave'"'"'s own broadcast %.2f ms, the repmat line %.2f ms.\n\n",
           ms[k], msNative[k], msRepmat[k]
    print "The direct kernels, worst over double, single, int16 and logical: kelo / `kelo_plus` (target 1.2), kelo / native broadcast over the classes where `kelo_plus` is within 1.7 of native `A + B` (target 2.0; – where none is), kelo / repmat line (no target):"
    print ""
    shapeHeader("name")
    for (n = 1; n <= names; ++n) {
      name = order[n]
      if (kind[name] != "direct") continue
      printf "| `%s` |", name
      for (i = 1; i <= nshapes; ++i)
        printf " %s / %s / %s |", mark(worst(plus, name, shapes[i], 0), 1.2),
               mark(worst(native, name, shapes[i], 1), 2.0), fmt(worst(repmat, name, shapes[i], 0))
      printf "\n"
    }
    print ""
    print "The delegating route, worst over the classes: kelo / repmat line (target 1.0), with kelo / native broadcast in brackets (no target):"
    print ""
    shapeHeader("name")
    for (n = 1; n <= names; ++n) {
      name = order[n]
      if (kind[name] == "direct") continue
      printf "| `%s` |", kind[name] == "delegating" ? "kelo_delegating_" name : name
      for (i = 1; i <= nshapes; ++i)
        printf " %s (%s) |", mark(worst(repmat, name, shapes[i], 0), 1.0), fmt(worst(native, name, shapes[i], 0))
      printf "\n"
    }
    # The count of cells, name by shape by class, that miss their target.
    count = 0; missed = 0
    for (k in has) {
      split(k, p, SUBSEP)
      if (p[2] ~ /^E/) continue
      if (kind[p[1]] == "direct") {
        count += 1 + held(k)
        missed += miss(plus[k], 1.2) + (held(k) && miss(native[k], 2.0))
      } else { count += 1; missed += miss(repmat[k], 1.0) }
    }
    printf "\n%d of the %d targets of name, shape and class missed.", missed, count
    x = ""
    for (r = 1; r <= refusals; ++r) x = x (r > 1 ? ", " : "") refused[r]
    if (x != "") printf " Not measured, the host refuses them: %s.", x
    x = ""
    for (n = 1; n <= names; ++n) if (order[n] in unbroadcast) x = x (x != "" ? ", " : "") "`" order[n] "`"
    if (x != "") printf " Octave does not broadcast %s: no native ratio.", x
    x = ""
    for (n = 1; n <= names; ++n) if (order[n] in once) x = x (x != "" ? ", " : "") "`" order[n] "`"
    if (x != "") printf " Native %s timed once where one call takes over 0.25 s.", x
    printf "\n"
  }
  END { if (mode == "grid") grid(); else readme() }' "$csv"
