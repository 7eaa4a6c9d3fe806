# Without a terminal, or with a TERM terminfo does not know, or with too
# small a limit of open files to play with, the program says so in one line
# and exits with status 2, touching nothing. The line names the cause: a
# limit of open files is no fault of the terminal's type.
E2E_PROGRAM=${1:?usage: $0 PATH-TO-PROGRAM}
failed=0
check() {
  local what=$1 status=$2 message=$3
  if [ "$status" != 2 ] || [ -z "$message" ] || [ "$(printf '%s\n' "$message" | wc -l)" != 1 ]; then
    echo "FAIL: $what: status $status, message [$message]" >&2
    failed=1
  fi
}
message=$(echo 1 | "$E2E_PROGRAM" 2>&1 >/dev/null); check "stdin from a pipe" $? "$message"
message=$("$E2E_PROGRAM" </dev/null 2>&1 >/dev/null); check "stdin from /dev/null" $? "$message"
# A terminal for the cases of TERM comes from tmux.
socket="kal-refusal-$$"
dir=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$dir"' EXIT
# An unknown TERM, an empty one and none at all.
for setting in "TERM=no-such-terminal" "TERM=" "env -u TERM"; do
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "$setting '$E2E_PROGRAM' 2> '$dir/err'; echo \$? > '$dir/status'"
  for _ in $(seq 50); do [ -s "$dir/status" ] && break; sleep 0.1; done
  check "$setting" "$(cat "$dir/status" 2>/dev/null)" "$(cat "$dir/err" 2>/dev/null)"
  rm -f "$dir/status" "$dir/err"
done
for limit in 4 5 6; do
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "(ulimit -n $limit; TERM=tmux-256color exec '$E2E_PROGRAM') 2> '$dir/err'; echo \$? > '$dir/status'"
  for _ in $(seq 50); do [ -s "$dir/status" ] && break; sleep 0.1; done
  message=$(cat "$dir/err" 2>/dev/null)
  check "ulimit -n $limit" "$(cat "$dir/status" 2>/dev/null)" "$message"
  case $message in
    *"Too many open files"*) ;;
    *) echo "FAIL: ulimit -n $limit: the message does not name the limit: [$message]" >&2; failed=1 ;;
  esac
  case $message in *"terminal type"*) echo "FAIL: ulimit -n $limit: the terminal type is blamed" >&2; failed=1 ;; esac
  rm -f "$dir/status" "$dir/err"
done
[ "$failed" = 0 ] && echo ok
exit "$failed"
