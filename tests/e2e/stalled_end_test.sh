# Asked to end while the terminal has stopped taking output, and asked
# again and again (`while kill -TERM ...`), the program ends within a
# second of the FIRST request: a later one does not put the end off. So
# too when it was started with SIGALRM blocked, and when no timer can be
# made for it (no signal may be queued: RLIMIT_SIGPENDING is 0). A Ctrl+C
# typed then ends it within a second too, by the same watchdog. The limit
# here is the test's, generous on a loaded machine; the figure printed is
# the time each took.
source "$(dirname "$0")/lib.sh"

# Each case: the signal sent, the command that starts the program (before
# its TERM=... and path) and the case's name.
blocked="perl '$E2E_LIB/exec_with.pl' --block ALRM env"
no_timer="prlimit --sigpending=0 env"
while IFS="|" read -r signal start name; do
  E2E_BEFORE=$start e2e_start
  pid=$(program_pid)
  e2e_output_flow off
  sleep 1  # the blink's next write is now stuck
  first=$(e2e_now_ms)
  (
    for _ in $(seq 50); do
      e2e_has_ended "$pid" || kill -s "$signal" "$pid" 2>/dev/null
      sleep 0.1
    done
  ) &
  sender=$!
  if e2e_expect_gone "$pid" 2 "$name" "$first"; then
    echo "$name: ended ${E2E_ENDED_MS} ms after the first SIG$signal"
  fi
  kill "$sender" 2>/dev/null
  wait "$sender" 2>/dev/null
  e2e_output_flow on
  e2e_expect_exit $((128 + $(kill -l "$signal"))) "$name"
  e2e_stop
done <<EOF_CASES
TERM||SIGTERM again and again
INT||SIGINT again and again
QUIT||SIGQUIT again and again
TERM|$blocked|SIGTERM again and again, SIGALRM blocked
TERM|$no_timer|SIGTERM again and again, no timer to be had
TERM|$no_timer $blocked|SIGTERM again and again, SIGALRM blocked and no timer to be had
EOF_CASES

e2e_start
pid=$(program_pid)
e2e_output_flow off
sleep 1
first=$(e2e_now_ms)
e2e_send C-c
if e2e_expect_gone "$pid" 2 "Ctrl+C" "$first"; then
  echo "Ctrl+C: ended ${E2E_ENDED_MS} ms after it was typed"
fi
e2e_output_flow on
e2e_expect_exit 130 "Ctrl+C"
e2e_stop
e2e_done
