# Ended from outside by a signal, or suspended and resumed, the program
# leaves the terminal's modes as they were and its last screen visible.
source "$(dirname "$0")/lib.sh"

program_pid() { pgrep -P "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')" -f kalventoriumsplendax; }

for signal in TERM HUP QUIT; do
  e2e_start
  kill -s "$signal" "$(program_pid)"
  status=$(e2e_wait_exit)
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" = "$expected" ] || e2e_fail "SIG$signal: exit status $status, expected $expected"
  e2e_expect_stty_restored
  e2e_screen | grep -qF "KALVENTORIUMSPLENDAX" || e2e_fail "SIG$signal: last screen not visible"
  e2e_stop
done

# Stopped and continued from outside: the screen is drawn again.
e2e_start
pid=$(program_pid)
kill -s TSTP "$pid"
sleep 0.3
kill -s CONT "$pid"
e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_expect_row 3 " **                         KALVENTORIUMSPLENDAX                             **"
e2e_send C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fail "Ctrl+C: exit status $status"
e2e_expect_stty_restored
e2e_done
