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

# Ends the test with its verdict.
rel_done() {
  if [ "$REL_FAILED" -ne 0 ]; then exit 1; fi
  echo "ok"
  exit 0
}
