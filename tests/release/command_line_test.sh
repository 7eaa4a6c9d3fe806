#!/usr/bin/env bash
# --help and --version answer without a terminal (standard input and output
# are not one here), so they are handled before the terminal is opened; any
# other command line is refused with the usage on standard error and 2.
# Help or a version that cannot be written is a failure, status 1.
source "$(dirname "$0")/lib.sh" "$@"

rel_run "$REL_PROGRAM" --help
[ "$REL_STATUS" -eq 0 ] || rel_fail "--help: status $REL_STATUS, stderr: $REL_ERR"
grep -q '^Usage: kalventoriumsplendax ' <<<"$REL_OUT" || rel_fail "--help: no usage on stdout: $REL_OUT"
[ -z "$REL_ERR" ] || rel_fail "--help: wrote to stderr: $REL_ERR"

rel_run "$REL_PROGRAM" --version
[ "$REL_STATUS" -eq 0 ] || rel_fail "--version: status $REL_STATUS"
[ "$REL_OUT" = "kalventoriumsplendax $REL_VERSION" ] || rel_fail "--version printed [$REL_OUT]"

# A standard output that takes nothing, full (/dev/full) or closed: what
# was asked for did not reach the user, who is told so in one line on
# standard error, with status 1.
for option in --help --version; do
  for output in full closed; do
    if [ "$output" = full ]; then
      "$REL_PROGRAM" "$option" </dev/null >/dev/full 2>"$REL_DIR/err"
    else
      "$REL_PROGRAM" "$option" </dev/null >&- 2>"$REL_DIR/err"
    fi
    status=$?
    message=$(cat "$REL_DIR/err")
    [ "$status" -eq 1 ] || rel_fail "$option to a $output standard output: status $status, expected 1"
    [ -n "$message" ] && [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] ||
      rel_fail "$option to a $output standard output: not one line on stderr: [$message]"
  done
done

# Each case is one command line, its words separated by '|'.
bad_lines=("-h" "--helpx" "help" "-" "--" "" "--help|--version" "--version|extra" "extra|--help")
for line in "${bad_lines[@]}"; do
  IFS='|' read -r -a words <<<"$line"
  [ -n "$line" ] || words=("")
  rel_run "$REL_PROGRAM" "${words[@]}"
  [ "$REL_STATUS" -eq 2 ] || rel_fail "[$line]: status $REL_STATUS, expected 2"
  [ -z "$REL_OUT" ] || rel_fail "[$line]: wrote to stdout: $REL_OUT"
  grep -q '^Usage: kalventoriumsplendax ' <<<"$REL_ERR" || rel_fail "[$line]: no usage on stderr: $REL_ERR"
done

rel_done
