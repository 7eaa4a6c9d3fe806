# Floods and ends behind them: a paste of 1 MiB never grows the program,
# and Ctrl+C, SIGTERM or the terminal going away end it at once however
# many keys wait; SIGTERM ends it even while the terminal has stopped
# taking output. The limits here are the tests' timeouts, generous on a
# loaded machine; the measured figures belong to the benchmarks.
source "$(dirname "$0")/lib.sh"

head -c 1048576 /dev/zero | tr '\0' '7' > "$E2E_DIR/digits"
# Editing keys (the left arrow) that the line editor takes without a bell.
yes $'\e[D' | tr -d '\n' | head -c 1048575 > "$E2E_DIR/arrows"

# Pastes file $1 into the pane.
paste_file() {
  e2e_tmux load-buffer "$1"
  e2e_tmux paste-buffer -t "$E2E_SESSION"
}

# 1 MiB pasted into the line editor, then Ctrl+C: "*Break*" at once, and
# the program no bigger for the paste.
e2e_start
e2e_send 1
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
pid=$(program_pid)
paste_file "$E2E_DIR/digits"
sleep 1
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
[ "${peak:-99999}" -lt 10240 ] || e2e_fail "peak memory ${peak} kB after a 1 MiB paste"
e2e_send C-c
e2e_wait_for "*Break*" 2
e2e_expect_exit 130 "Ctrl+C after a paste"
e2e_stop

# A key held at the menu for 10 s at a terminal's repeat of about 30 a
# second. The queue keeps 15 of its keys and the menu takes one a pass of
# 600 ms, so 15 passes after the release it answers a digit at once; the
# keys it turned away rang, steadily but not once each.
e2e_start
e2e_wait_for "INPUT GAME CHOICE NUMBER"
bells=$(e2e_bells) held=0 since=$(e2e_now_ms)
while [ $(($(e2e_now_ms) - since)) -lt 10000 ]; do
  e2e_tmux send-keys -t "$E2E_SESSION" x
  held=$((held + 1))
  sleep 0.03
done
rang=$(($(e2e_bells) - bells))
[ "$rang" -ge 20 ] && [ "$rang" -lt $((held / 2)) ] || e2e_fail "$rang bells for $held keys held"
sleep "$(awk 'BEGIN { print 15 * 600 / 1000 + 0.2 }')"
e2e_send 1
# Its own pass, and what a loaded machine adds to it.
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)." 3
e2e_send C-c
e2e_expect_exit 130 "Ctrl+C after a held key"
e2e_stop

# SIGTERM with a backlog in the line editor.
e2e_start
e2e_send 1
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
pid=$(program_pid)
paste_file "$E2E_DIR/arrows"
sleep 0.3
kill -TERM "$pid"
e2e_expect_gone "$pid" 2 "SIGTERM with a backlog"
e2e_expect_exit 143 "SIGTERM with a backlog"
e2e_stop

# The terminal gone with a backlog, with SIGHUP as it comes and with
# SIGHUP ignored (then the end of input alone tells).
for hangup in "" "trap '' HUP;"; do
  E2E_BEFORE=$hangup e2e_start
  e2e_send 1
  e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
  pid=$(program_pid)
  paste_file "$E2E_DIR/arrows"
  sleep 0.3
  e2e_stop
  e2e_expect_gone "$pid" 2 "the terminal closed${hangup:+ with SIGHUP ignored}"
done

# SIGTERM while the terminal takes no output: the program ends all the same.
e2e_start
pid=$(program_pid)
e2e_output_flow off
sleep 1  # the blink's next write is now stuck
kill -TERM "$pid"
e2e_expect_gone "$pid" 2 "SIGTERM with output stopped"
e2e_output_flow on
e2e_expect_exit 143 "SIGTERM with output stopped"
e2e_done
