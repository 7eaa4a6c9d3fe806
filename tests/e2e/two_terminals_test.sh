# Standard input on one terminal and standard output on another: the
# program cannot keep both as they were, so it refuses in one line on
# standard error with status 2, before it sets the modes of either or
# writes a byte to either. Each way round, from two tmux panes.
source "$(dirname "$0")/lib.sh"

# Pane "other" only holds its terminal open; both panes log what they get.
e2e_tmux new-session -d -s other -x 80 -y 25 "exec sleep 3600"
other=$(e2e_tmux display -p -t other '#{pane_tty}')
e2e_tmux pipe-pane -o -t other "cat >> '$E2E_DIR/other.output'"

# Each case: the redirections of the program's standard input and output,
# and the case's name.
while IFS="|" read -r redirections name; do
  rm -f "$E2E_DIR/status" "$E2E_DIR/err" "$E2E_DIR"/stty.*
  : > "$E2E_DIR/game.output"
  : > "$E2E_DIR/other.output"
  stty -g < "$other" > "$E2E_DIR/stty.other.before"
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "stty -g > '$E2E_DIR/stty.before'; TERM=tmux-256color '$E2E_PROGRAM' $redirections 2> '$E2E_DIR/err'; echo \$? > '$E2E_DIR/status'; stty -g > '$E2E_DIR/stty.after'; exec sleep 3600"
  e2e_tmux pipe-pane -o -t "$E2E_SESSION" "cat >> '$E2E_DIR/game.output'"
  for _ in $(seq 50); do [ -s "$E2E_DIR/stty.after" ] && break; sleep 0.1; done
  if [ ! -s "$E2E_DIR/stty.after" ]; then
    e2e_fail "$name: the program did not refuse"
    pkill -KILL -P "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')" -xf "$E2E_PROGRAM"
    sleep 0.3
  fi
  status=$(cat "$E2E_DIR/status" 2>/dev/null)
  message=$(cat "$E2E_DIR/err" 2>/dev/null)
  if [ "$status" != 2 ] || [ -z "$message" ] || [ "$(printf '%s\n' "$message" | wc -l)" != 1 ]; then
    e2e_fail "$name: status $status, message [$message]"
  else
    echo "$name: status $status, \"$message\""
  fi
  e2e_expect_stty_restored
  stty -g < "$other" > "$E2E_DIR/stty.other.after"
  cmp -s "$E2E_DIR/stty.other.before" "$E2E_DIR/stty.other.after" ||
    e2e_fail "$name: the other terminal's modes changed: $(cat "$E2E_DIR/stty.other.after")"
  sleep 0.2  # for the logs to catch up with anything written
  for pane in game other; do
    [ ! -s "$E2E_DIR/$pane.output" ] || e2e_fail "$name: $(wc -c < "$E2E_DIR/$pane.output") bytes written to the $pane pane"
  done
  e2e_tmux kill-session -t "$E2E_SESSION"
done <<EOF_CASES
> '$other'|output on the other terminal
< '$other'|input from the other terminal
EOF_CASES
e2e_done
