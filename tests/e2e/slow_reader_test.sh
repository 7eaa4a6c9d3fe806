# On a terminal that reads slowly (100 and 1500 bytes a second, as a slow
# serial line or ssh over a bad link does) the program's output backs up
# behind it: each time the window changes size the whole screen is drawn
# again, far more than the terminal holds. A Ctrl+C typed then is answered
# within a second (within half of one, by the watchdog, whatever the
# terminal does), not once the backlog has drained, with status 130 and
# the terminal's modes as they were. The figure printed is the time each
# took.
source "$(dirname "$0")/lib.sh"

[ -x "$E2E_SLOW_TERMINAL" ] || { echo "usage: $0 PROGRAM SIGNAL-LIST SLOW-TERMINAL" >&2; exit 2; }
for rate in 100 1500; do
  rm -f "$E2E_DIR"/stty.* "$E2E_DIR/status"
  if ! result=$("$E2E_SLOW_TERMINAL" wait "INPUT GAME CHOICE NUMBER" rate "$rate" resize 15 type $'\x03' end 1 -- \
    sh -c "stty -g > '$E2E_DIR/stty.before'; TERM=tmux-256color '$E2E_PROGRAM'; echo \$? > '$E2E_DIR/status'; stty -g > '$E2E_DIR/stty.after'"); then
    e2e_fail "$rate bytes a second: $result"
  fi
  echo "$rate bytes a second: Ctrl+C $result"
  [ "$(cat "$E2E_DIR/status" 2>/dev/null)" = 130 ] ||
    e2e_fail "$rate bytes a second: exit status $(cat "$E2E_DIR/status" 2>/dev/null), expected 130"
  e2e_expect_stty_restored
done
e2e_done
