#!/usr/bin/env bash
# The manual page renders without a single groff warning, carries the
# project's version and has the sections and the nine games a player looks
# for.
source "$(dirname "$0")/lib.sh" "$@"
rel_need groff groff-base

page="$REL_SOURCE/doc/kalventoriumsplendax.6"
warnings=$(groff -ww -man -z "$page" 2>&1) || rel_fail "groff failed: $warnings"
[ -z "$warnings" ] || rel_fail "groff warnings: $warnings"

grep -q "^\.TH KALVENTORIUMSPLENDAX 6 .*\"Kalventoriumsplendax $REL_VERSION\"" "$page" ||
  rel_fail "the .TH line does not name version $REL_VERSION: $(grep '^\.TH' "$page")"

text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT; do
  grep -q "^$heading\$" <<<"$text" || rel_fail "no section $heading"
done
for game in "1 Noah's ark" "2 Manna from heaven" "3 The quail game" "4 Moses' rod" "5 The Exodus game" \
  "6 Daniel and the lions" "7 Heavenly mansions" "8 The church growth game" "9 The rapture game"; do
  grep -q "^ *$game\$" <<<"$text" || rel_fail "no paragraph for game $game"
done

rel_done
