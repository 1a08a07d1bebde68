#!/usr/bin/env bash
# Same bits on every platform: runs each call of the corpus through the
# command-line tool with --bits and compares the output, byte for byte,
# with the recorded output of the native x86-64 build.
#   same_bits.sh CORPUS EXPECTED KELO [ARGS...]   compare; DIFF line per call
#   same_bits.sh --record CORPUS KELO [ARGS...]   print the output to record
# KELO [ARGS...] starts the tool, e.g. "tools/emulate aarch64 kelo".
#
# A corpus line is "MODE<TAB>OP<TAB>A<TAB>B"; # starts a comment. MODE
# "exact" compares every bit, NaN included: each NaN there enters its
# element's formula alone, so its sign and payload follow from the formula.
# MODE "nan-open" holds calls where a NaN is produced (Inf-Inf, 0*Inf, 0/0)
# or two NaNs meet, whose bits IEEE 754 leaves to the processor: there any
# NaN matches any NaN, and every other value is still compared exactly.
set -uo pipefail
record=""
if [ "${1:-}" = --record ]; then record=1; shift; fi
corpus=$1; shift
if [ -z "$record" ]; then expected=$1; shift; fi
[ $# -ge 1 ] || { sed -n '2,8s/^# \{0,1\}//p' "$0" >&2; exit 2; }

# One block per call: a header naming it, standard output, the standard
# error text (without "\r", which Windows adds) and the exit status.
run_corpus() {
  local number=0 mode op a b out err status
  while IFS=$'\t' read -r mode op a b; do
    number=$((number + 1))
    [[ -z "$mode" || "$mode" == \#* ]] && continue
    printf '## %d %s %s %s %s\n' "$number" "$mode" "$op" "$a" "$b"
    err=$(mktemp)
    out=$("$@" --bits "$op" "$a" "$b" 2>"$err")
    status=$?
    printf '%s\n' "$out"
    tr -d '\r' <"$err" | sed 's/^/stderr: /'
    rm -f "$err"
    echo "exit: $status"
  done <"$corpus"
}

# In nan-open blocks every NaN pattern (exponent all ones, fraction not
# zero) reads as 0xNaN.
mask_open_nans() {
  perl -pe '$open = / nan-open / if /^## /;
            s/0x[7f]ff(?!0{13})[0-9a-f]{13}/0xNaN/g if $open;' "$1"
}

if [ -n "$record" ]; then
  run_corpus "$@"
  exit
fi

actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
run_corpus "$@" >"$actual"
# Block by block, so that each differing call is named once.
perl -e '
  sub blocks { my ($text) = @_; my %b; my @order; my $key;
    for (split /\n/, $text) {
      if (/^## (\d+)/) { $key = $_; push @order, $key; }
      $b{$key} .= "$_\n";
    }
    return (\%b, \@order); }
  local $/; open(E, "<", $ARGV[0]); my $e = <E>; open(A, "<", $ARGV[1]); my $a = <A>;
  my ($eb, $eo) = blocks($e); my ($ab, $ao) = blocks($a);
  my $diffs = 0;
  for my $k (@$eo) {
    next if defined $ab->{$k} && $ab->{$k} eq $eb->{$k};
    $diffs++;
    print "DIFF $k\n--- expected\n$eb->{$k}--- actual\n", ($ab->{$k} // "(missing)\n");
  }
  for my $k (@$ao) { next if defined $eb->{$k}; $diffs++; print "DIFF $k (not recorded)\n"; }
  printf "same_bits: %d calls, %d differ\n", scalar(@$eo), $diffs;
  exit($diffs ? 1 : 0);
' <(mask_open_nans "$expected") <(mask_open_nans "$actual")
