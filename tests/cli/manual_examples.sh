#!/usr/bin/env bash
# The command-line examples of the README and the manual: each indented
# "$ build/kelo ..." line is run with the built tool, and the indented
# lines under it, up to the first line that is not indented, must be what
# it prints. An example shown without output must still exit 0. The
# engine manual's table of shapes by strategy is checked the same way.
# Usage: manual_examples.sh KELO SOURCE_DIR
set -uo pipefail
kelo=${1:?usage: manual_examples.sh KELO SOURCE_DIR}
source_dir=${2:?usage: manual_examples.sh KELO SOURCE_DIR}
failures=0
examples=0

# check FILE LINE COMMAND EXPECTED: runs one example.
check() {
  local file=$1 line=$2 command=$3 expected=$4 actual status
  examples=$((examples + 1))
  # The example's words as the shell reads them, the tool's path for its
  # first word.
  local -a words
  eval "words=(${command#build/kelo})"
  actual=$("$kelo" "${words[@]}" 2>&1)
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $file:$line: exit $status: $command"
    failures=$((failures + 1))
  elif [ -n "$expected" ] && [ "$actual" != "$expected" ]; then
    echo "FAIL $file:$line: $command"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}

for file in "$source_dir"/README.md "$source_dir"/docs/*.md; do
  command= expected= start=0 number=0
  while IFS= read -r text || [ -n "$text" ]; do
    number=$((number + 1))
    if [ -n "$command" ] && [[ "$text" == "    "* ]] && [[ "$text" != "    \$ "* ]]; then
      expected+="${expected:+$'\n'}${text#    }"
      continue
    fi
    [ -n "$command" ] && check "${file#"$source_dir"/}" "$start" "$command" "$expected"
    command= expected=
    if [[ "$text" == "    \$ build/kelo "* ]]; then
      command=${text#    \$ }
      start=$number
    fi
  done <"$file"
  [ -n "$command" ] && check "${file#"$source_dir"/}" "$start" "$command" "$expected"
done
# The manual's table of the benchmark's shapes by strategy: each row's
# shapes, given to plus and to gt, must take the strategies it names.
engine_doc="$source_dir/docs/engine.md"
while IFS='|' read -r _ shape plus gt _; do
  dims=$(sed -E 's/^ *(S[0-9]+ )?([0-9x]+), ([0-9x]+).*/\2 \3/' <<<"$shape")
  read -r a b <<<"$dims"
  [[ "$a" =~ ^[0-9x]+$ && "$b" =~ ^[0-9x]+$ ]] || continue
  for pair in "plus:$plus" "gt:$gt"; do
    op=${pair%%:*} named=$(xargs <<<"${pair#*:}")
    examples=$((examples + 1))
    taken=$("$kelo" --explain "$op" "zeros(${a//x/,})" "zeros(${b//x/,})" |
      sed -n 's/^strategy: //p')
    if [ "$taken" != "$named" ]; then
      echo "FAIL docs/engine.md: $op on $a with $b takes $taken, the table says $named"
      failures=$((failures + 1))
    fi
  done
done < <(sed -n '/^| shape | `plus` | `gt` |$/,/^$/p' "$engine_doc")

echo "$examples examples, $failures failed"
[ "$examples" -gt 0 ] && [ "$failures" -eq 0 ]
