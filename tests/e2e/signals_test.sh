# Ended from outside by a signal, or suspended and resumed, the program
# leaves the terminal's modes as they were and its last screen visible.
source "$(dirname "$0")/lib.sh"

for signal in TERM HUP QUIT; do
  e2e_start
  kill -s "$signal" "$(program_pid)"
  e2e_expect_exit $((128 + $(kill -l "$signal"))) "SIG$signal"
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
e2e_expect_exit 130
e2e_done
