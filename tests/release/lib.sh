# Helpers for the release tests: what a user gets from `make install`, the
# manual page and the Debian package.
# Usage in a test: source lib.sh "$@" (PROGRAM BUILD-DIR SOURCE-DIR VERSION).
set -u

REL_PROGRAM=${1:?usage: $0 PROGRAM BUILD-DIR SOURCE-DIR VERSION}
REL_BUILD=${2:?usage: $0 PROGRAM BUILD-DIR SOURCE-DIR VERSION}
REL_SOURCE=${3:?usage: $0 PROGRAM BUILD-DIR SOURCE-DIR VERSION}
REL_VERSION=${4:?usage: $0 PROGRAM BUILD-DIR SOURCE-DIR VERSION}
REL_DIR=$(mktemp -d)
REL_FAILED=0
trap 'rm -rf "$REL_DIR"' EXIT

rel_fail() {
  echo "FAIL: $*" >&2
  REL_FAILED=1
}

# A tool the test cannot do without: on a developer's machine its absence
# skips the test (status 77, which CTest reports as skipped); in CI, where
# .ci/run installs it, its absence is a failure.
rel_need() {
  local tool=$1 package=$2
  command -v "$tool" >/dev/null && return 0
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $tool not found in CI: .ci/run must install the Debian package $package" >&2
    exit 1
  fi
  echo "SKIP: $tool not found: install the Debian package $package to run this test" >&2
  exit 77
}

# Runs the rest of the arguments as a command, stdin from /dev/null, and
# keeps its status, standard output and standard error.
rel_run() {
  "$@" </dev/null >"$REL_DIR/out" 2>"$REL_DIR/err"
  REL_STATUS=$?
  REL_OUT=$(cat "$REL_DIR/out")
  REL_ERR=$(cat "$REL_DIR/err")
}

# The program at the path carries no symbol table and no debug information,
# as an installed program should (readelf comes with the compiler).
rel_expect_stripped() {
  local sections
  sections=$(readelf -S -W "$1" 2>&1) || { rel_fail "readelf $1: $sections"; return; }
  ! grep -Eq '\.(symtab|debug_[a-z]+) ' <<<"$sections" || rel_fail "$1 is not stripped"
}

# Builds the Debian package with CPack outside the source tree and sets
# REL_DEB to it; ends the test when there is not exactly one.
rel_build_package() {
  local out="$REL_DIR/package"
  cpack -G DEB --config "$REL_BUILD/CPackConfig.cmake" -B "$out" >"$REL_DIR/log" 2>&1 ||
    { rel_fail "cpack: $(cat "$REL_DIR/log")"; rel_done; }
  local debs=("$out"/*.deb)
  [ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { rel_fail "expected one .deb in $out: ${debs[*]}"; rel_done; }
  REL_DEB=${debs[0]}
}

# Ends the test with its verdict.
rel_done() {
  if [ "$REL_FAILED" -ne 0 ]; then exit 1; fi
  echo "ok"
  exit 0
}
