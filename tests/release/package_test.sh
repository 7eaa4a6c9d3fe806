#!/usr/bin/env bash
# The Debian package, built with CPack outside the source tree: it holds the
# program and its compressed manual, depends on the ncurses run-time
# libraries, and the program it carries runs.
source "$(dirname "$0")/lib.sh" "$@"
rel_need dpkg-deb dpkg
rel_need dpkg-shlibdeps dpkg-dev
rel_need file file

out="$REL_DIR/package"
cpack -G DEB --config "$REL_BUILD/CPackConfig.cmake" -B "$out" >"$REL_DIR/log" 2>&1 ||
  { rel_fail "cpack: $(cat "$REL_DIR/log")"; rel_done; }
debs=("$out"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { rel_fail "expected one .deb in $out: ${debs[*]}"; rel_done; }
deb=${debs[0]}
[ ! -e "$REL_SOURCE/_CPack_Packages" ] || rel_fail "cpack wrote into the source tree"

contents=$(dpkg-deb -c "$deb")
grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/kalventoriumsplendax$' <<<"$contents" ||
  rel_fail "no executable usr/bin/kalventoriumsplendax owned by root: $contents"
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
rel_run "$REL_DIR/root/usr/bin/kalventoriumsplendax" --version
[ "$REL_STATUS" -eq 0 ] && [ "$REL_OUT" = "kalventoriumsplendax $REL_VERSION" ] ||
  rel_fail "packaged --version: status $REL_STATUS, printed [$REL_OUT] [$REL_ERR]"

rel_done
