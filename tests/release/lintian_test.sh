#!/usr/bin/env bash
# Debian's package checker finds no error and no warning in the package;
# its remarks of the lower kinds (information, pedantic) are left to the
# reader of its output.
source "$(dirname "$0")/lib.sh" "$@"
rel_need dpkg-shlibdeps dpkg-dev
rel_need file file
rel_need lintian lintian

rel_build_package
lintian --fail-on error,warning "$REL_DEB" >"$REL_DIR/lintian" 2>&1
status=$?
if [ "$status" -ne 0 ] || grep -Eq '^[EW]: ' "$REL_DIR/lintian"; then
  rel_fail "lintian (status $status): $(cat "$REL_DIR/lintian")"
fi

rel_done
