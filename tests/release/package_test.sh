#!/usr/bin/env bash
# The Debian package, built with CPack outside the source tree: it holds the
# program, stripped, in Debian's place for games, its compressed manual, the
# copyright file and a changelog whose last entry is this version; it
# depends on the ncurses run-time libraries, and the program it carries
# runs.
source "$(dirname "$0")/lib.sh" "$@"
rel_need dpkg-deb dpkg
rel_need dpkg-shlibdeps dpkg-dev
rel_need file file

rel_build_package
deb=$REL_DEB
[ ! -e "$REL_SOURCE/_CPack_Packages" ] || rel_fail "cpack wrote into the source tree"

contents=$(dpkg-deb -c "$deb")
grep -Eq '^-rwxr-xr-x root/root .* \./usr/games/kalventoriumsplendax$' <<<"$contents" ||
  rel_fail "no executable usr/games/kalventoriumsplendax owned by root: $contents"
! grep -q '\./usr/bin/' <<<"$contents" || rel_fail "the package also fills usr/bin: $contents"
grep -Eq '^-rw-r--r-- root/root .* \./usr/share/man/man6/kalventoriumsplendax\.6\.gz$' <<<"$contents" ||
  rel_fail "no usr/share/man/man6/kalventoriumsplendax.6.gz: $contents"

[ "$(dpkg-deb -f "$deb" Package)" = kalventoriumsplendax ] || rel_fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$REL_VERSION" ] || rel_fail "package version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in 'libncurses[0-9w]*' 'libtinfo[0-9]*' 'libc6' 'libstdc\+\+[0-9]*'; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || rel_fail "Depends lacks $library: [$depends]"
done

dpkg-deb -x "$deb" "$REL_DIR/root"
zcat "$REL_DIR/root/usr/share/man/man6/kalventoriumsplendax.6.gz" | cmp -s - "$REL_SOURCE/doc/kalventoriumsplendax.6" ||
  rel_fail "the packaged manual is not the manual page"
rel_expect_stripped "$REL_DIR/root/usr/games/kalventoriumsplendax"
rel_run "$REL_DIR/root/usr/games/kalventoriumsplendax" --version
[ "$REL_STATUS" -eq 0 ] && [ "$REL_OUT" = "kalventoriumsplendax $REL_VERSION" ] ||
  rel_fail "packaged --version: status $REL_STATUS, printed [$REL_OUT] [$REL_ERR]"

# The copyright file carries the license of LICENSE word for word, as the
# machine-readable format indents it.
doc="$REL_DIR/root/usr/share/doc/kalventoriumsplendax"
license=$(awk '/^License:/ { text = "" } /^ / { text = text ($0 == " ." ? "" : substr($0, 2)) "\n" }
  END { printf "%s", text }' "$doc/copyright")
[ "$license" = "$(sed '1,4d' "$REL_SOURCE/LICENSE")" ] || rel_fail "the copyright file's license is not LICENSE's: $license"
changed=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
[ "$changed" = "$REL_VERSION" ] || rel_fail "the changelog's last entry is [$changed], not $REL_VERSION"

rel_done
