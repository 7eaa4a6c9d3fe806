#!/usr/bin/env bash
# The install puts the program, stripped, and its manual under the prefix,
# also staged under DESTDIR, and the installed program runs; `make
# uninstall` removes exactly what `make install` put there, even after
# another install (as `make package` makes one) has rewritten CMake's
# install manifest.
source "$(dirname "$0")/lib.sh" "$@"

expect_installed() {
  local root=$1
  [ -x "$root/bin/kalventoriumsplendax" ] || rel_fail "no executable $root/bin/kalventoriumsplendax"
  cmp -s "$REL_SOURCE/doc/kalventoriumsplendax.6" "$root/share/man/man6/kalventoriumsplendax.6" ||
    rel_fail "$root/share/man/man6/kalventoriumsplendax.6 missing or not the manual page"
}

# The Makefile from outside the source tree; its record of what was
# installed goes to the test's own directory, so a developer's own record
# stays as it was.
rel_make() {
  make -s -f "$REL_SOURCE/Makefile" -C "$REL_DIR" BUILD="$REL_BUILD" INSTALLED="$REL_DIR/installed" "$@" \
    >"$REL_DIR/log" 2>&1 || rel_fail "make $*: $(cat "$REL_DIR/log")"
}

# A staged install through the Makefile, as a packager makes it.
stage="$REL_DIR/stage"
rel_make install-built PREFIX=/opt/kal DESTDIR="$stage"
expect_installed "$stage/opt/kal"
rel_expect_stripped "$stage/opt/kal/bin/kalventoriumsplendax"
[ ! -e /opt/kal/bin/kalventoriumsplendax ] || rel_fail "DESTDIR ignored: /opt/kal/bin/kalventoriumsplendax exists"

# An install into a private prefix, and the installed program runs.
prefix="$REL_DIR/prefix"
cmake --install "$REL_BUILD" --prefix "$prefix" >"$REL_DIR/log" 2>&1 || rel_fail "cmake --install: $(cat "$REL_DIR/log")"
expect_installed "$prefix"
rel_run "$prefix/bin/kalventoriumsplendax" --version
[ "$REL_STATUS" -eq 0 ] && [ "$REL_OUT" = "kalventoriumsplendax $REL_VERSION" ] ||
  rel_fail "installed --version: status $REL_STATUS, printed [$REL_OUT] [$REL_ERR]"

rel_make uninstall
for file in bin/kalventoriumsplendax share/man/man6/kalventoriumsplendax.6; do
  [ ! -e "$stage/opt/kal/$file" ] || rel_fail "make uninstall left $stage/opt/kal/$file"
done
expect_installed "$prefix"
# Once removed, there is nothing left to remove, and it says so.
if make -s -f "$REL_SOURCE/Makefile" -C "$REL_DIR" BUILD="$REL_BUILD" INSTALLED="$REL_DIR/installed" uninstall \
  >"$REL_DIR/log" 2>&1 || ! grep -q "nothing to uninstall" "$REL_DIR/log"; then
  rel_fail "a second make uninstall: $(cat "$REL_DIR/log")"
fi

rel_done
