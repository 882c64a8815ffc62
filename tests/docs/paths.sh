#!/bin/bash
# The prose documentation names only what the tree holds: every path of the
# tree that README.md, HACKING.md or a page of docs/ names (in backticks or in
# an indented example) exists, every page of docs/ is linked from the README,
# and the simulator's pages name every fault switch of board/faults.def.
#   paths.sh SOURCE_DIR
set -u
root=$1
cd "$root" || exit 2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The tree's top entries: a word that starts with one of them is a path of
# ours (build trees and the git directory aside).
tops=()
for d in * .[!.]*; do
  [[ -d $d && $d != build* && $d != .git ]] && tops+=("$d/")
done
is_ours() {
  local t
  for t in "${tops[@]}"; do [[ $1 == "$t"* ]] && return 0; done
  [[ $1 =~ ^(README\.md|HACKING\.md|CHANGELOG\.md|LICENSE|CMakeLists\.txt|CMakePresets\.json)$ ]]
}

# The words a page shows as code: backticked spans and indented lines.
code_words() {
  # shellcheck disable=SC2016 # the backticks are markdown's
  grep -o '`[^`]*`' "$1" | tr -d '`'
  grep -E '^    ' "$1"
}

pages=(README.md HACKING.md docs/*.md)
set -f # a word is split, never expanded: a glob is checked below
for page in "${pages[@]}"; do
  for word in $(code_words "$page"); do
    word=${word#(}
    word=${word%\'s}
    word=${word%%[,.;:)\']}
    word=${word%%[,.;:)\']}
    is_ours "$word" || continue
    # A template (board/devices/NAME.cpp): its folder must exist.
    [[ $word =~ ^(.*/)[A-Z_]+([./]|$) ]] && word=${BASH_REMATCH[1]}
    if [[ $word == *[*?[]* ]]; then
      set +f
      compgen -G "$word" >/dev/null || fail "$page names $word, which matches nothing"
      set -f
    elif [[ ! -e $word ]]; then
      fail "$page names $word, which the tree does not hold"
    fi
  done
done

set +f
for page in docs/*.md; do
  grep -qF "$page" README.md || fail "README.md does not link $page"
done

switches=$(sed -n 's/^VORN_FAULT(\([a-z0-9_]*\),.*/\1/p' board/faults.def)
[[ -n $switches ]] || fail "no fault switch read from board/faults.def"
for name in $switches; do
  for page in docs/board-simulator.md man/board-run.1; do
    grep -qw -- "$name" "$page" || fail "$page does not name the fault switch $name"
  done
done

echo "${#pages[@]} pages checked, $failures failure(s)"
((failures == 0))
