# A terminal left non-blocking by an earlier program (O_NONBLOCK belongs to
# the open file every process on the terminal shares), its output stopped
# so that no write gets through: the program takes that neither for a
# hang-up nor as a cue to try again at once. It sleeps until output goes
# again, then shows what it owes, and gives the terminal back non-blocking
# as it found it. The same when another process on the terminal sets
# O_NONBLOCK again while the program runs, for its own writes and for
# ncurses' (the clearing after a resize).
source "$(dirname "$0")/lib.sh"

ticks_per_second=$(getconf CLK_TCK)
seconds=3

# The program started non-blocking; a background job in the same pane sets
# O_NONBLOCK once more when the test creates the file "again".
E2E_BEFORE="(while [ ! -e '$E2E_DIR/again' ]; do sleep 0.1; done; perl '$E2E_LIB/exec_with.pl' --nonblocking true) &
  perl '$E2E_LIB/exec_with.pl' --nonblocking env"
E2E_AFTER="perl -MFcntl -e 'print fcntl(STDIN, F_GETFL, 0) & O_NONBLOCK ? q(nonblocking) : q(blocking)' > '$E2E_DIR/flags';"

# Output stopped for a while: the program must still run, and sleep; $1
# names the case. Once it has ended there is nothing more to try.
expect_asleep_while_stopped() {
  local before used
  sleep 1  # the program's next write meets the stopped terminal
  before=$(e2e_cpu_ticks "$pid")
  sleep "$seconds"
  used=$(($(e2e_cpu_ticks "$pid") - before))
  if e2e_has_ended "$pid"; then
    e2e_output_flow on
    e2e_fail "$1: the program ended with status $(cat "$E2E_DIR/status" 2>/dev/null) while output was stopped"
    e2e_done
  fi
  echo "$1: $used ticks of CPU in ${seconds}s with output stopped ($((used * 100 / (ticks_per_second * seconds))) % of a core)"
  [ "$used" -le $((ticks_per_second * seconds / 10)) ] ||
    e2e_fail "$1: $used ticks of CPU in ${seconds}s while output is stopped"
}

e2e_start
pid=$(program_pid)

# At the menu, its blink held back.
e2e_output_flow off
expect_asleep_while_stopped "menu"
e2e_output_flow on
e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"

# A whole game's screen held back, O_NONBLOCK set anew meanwhile.
touch "$E2E_DIR/again"
sleep 0.5
e2e_output_flow off
e2e_send 1
expect_asleep_while_stopped "a game's first screen"
e2e_output_flow on
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
e2e_type 5
e2e_wait_for "? 5"

# The notice and the screen again after resizes, which ncurses clears for.
e2e_output_flow off
e2e_tmux resize-window -t "$E2E_SESSION" -x 40 -y 10
sleep 0.3
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
expect_asleep_while_stopped "resizes"
e2e_output_flow on
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
e2e_expect_row 11 "  ? 5"

e2e_send C-c
e2e_expect_exit 130 "Ctrl+C"
[ "$(cat "$E2E_DIR/flags" 2>/dev/null)" = nonblocking ] ||
  e2e_fail "the terminal left $(cat "$E2E_DIR/flags" 2>/dev/null), not non-blocking as it was found"
e2e_done
