# shellcheck shell=bash
# Helpers shared by the .ci scripts, sourced from the top of the tree after
# the script has set check_name (the prefix of its failure messages).

fail() { echo "${check_name:-check}: $*" >&2; exit 1; }

# has PATTERN TEXT: grep on a whole output (a pipe into grep -q would stop
# its writer early and fail under pipefail).
has() { grep -q -- "$1" <<<"$2"; }

same_list() {  # what, got, want
  if [ "$2" != "$3" ]; then
    diff <(echo "$3") <(echo "$2") >&2 || true
    fail "$1: contents differ (- expected, + found)"
  fi
}

# ver MAJOR|MINOR|PATCH: that part of the version the public header states.
ver() { sed -n "s/^#define BCX_VERSION_$1 \([0-9]*\).*/\1/p" include/bcxlib.h; }

# exports BUILD_DIR: the names the library built there exports, sorted, from
# the list CMake writes beside it (bcxlib-exports.txt).
exports() {
  [ -f "$1/bcxlib-exports.txt" ] || fail "no $1/bcxlib-exports.txt: is $1 a configured build?"
  sort "$1/bcxlib-exports.txt"
}
