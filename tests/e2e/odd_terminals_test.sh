# Odd terminals and environments: a terminal type that cannot place the
# cursor or clear the screen is refused in one line with status 2, and the
# TERM in a message shows no raw control bytes and no endless value; LINES
# and COLUMNS in the environment do not set the screen's size; a terminal
# too narrow or too short shows the notice, as much of it as fits, brings
# the game back when it is large enough again, and lets Ctrl+C end the
# program while the notice shows.
source "$(dirname "$0")/lib.sh"

# Runs the program in a pane under TERM=$1; sets `status` and `message`.
run_refused() {
  rm -f "$E2E_DIR/err" "$E2E_DIR/status"
  printf '%s' "$1" > "$E2E_DIR/term"
  e2e_tmux new-session -d -s refused -x 80 -y 25 \
    "TERM=\$(cat '$E2E_DIR/term') '$E2E_PROGRAM' 2> '$E2E_DIR/err'; echo \$? > '$E2E_DIR/status'"
  for _ in $(seq 50); do [ -s "$E2E_DIR/status" ] && break; sleep 0.1; done
  status=$(cat "$E2E_DIR/status" 2>/dev/null)
  message=$(cat "$E2E_DIR/err" 2>/dev/null)
  e2e_tmux kill-session -t refused 2>/dev/null
}

long=$(printf 'x%.0s' $(seq 300))
esc=$'\e]0;owned\a\e[2J'
for term in dumb "$esc" "$long"; do
  run_refused "$term"
  shown=$(printf '%q' "$term" | cut -c1-20)
  if [ "$status" != 2 ] || [ "$(printf '%s\n' "$message" | wc -l)" != 1 ]; then
    e2e_fail "TERM=$shown: status $status, message [$message]"
  fi
  if printf '%s' "$message" | LC_ALL=C grep -q '[^[:print:]]'; then
    e2e_fail "TERM=$shown: control bytes in the message"
  fi
  [ "${#message}" -lt 200 ] || e2e_fail "TERM=$shown: a message of ${#message} characters"
done
printf '%s' "$message" | grep -qF "xxx..." || e2e_fail "a long TERM not cut short: [$message]"
run_refused "$esc"
printf '%s' "$message" | grep -qF '\x1b]0;owned\x07\x1b[2J' || e2e_fail "TERM not escaped: [$message]"

# The environment's size is ignored: the program starts small and right.
E2E_BEFORE="LINES=20000 COLUMNS=20000" e2e_start
pid=$(program_pid)
e2e_expect_row 22 "                       PRESS A DIGIT TO CHOOSE, 0 TO LEAVE"
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
[ "${peak:-99999}" -lt 10240 ] || e2e_fail "peak memory ${peak} kB with LINES=COLUMNS=20000"
e2e_send C-c
e2e_expect_exit 130 "LINES=COLUMNS=20000"
e2e_stop

# Too small in one direction or both: the notice, as much as fits (its
# first row, and the second where it runs on); the
# menu back at 80 x 25; Ctrl+C while the notice shows ends the program.
notice="Please enlarge the terminal to 80 x 25"
while IFS="|" read -r width height first second; do
  e2e_start
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$width" -y "$height"
  e2e_wait_for "$first" 5
  [ -z "$second" ] || e2e_expect_row 1 "$second"
  e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
  e2e_wait_for "INPUT GAME CHOICE NUMBER" 5
  e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$width" -y "$height"
  e2e_wait_for "$first" 5
  pid=$(program_pid)
  e2e_send C-c
  e2e_expect_gone "$pid" 2 "Ctrl+C at ${width}x$height"
  e2e_expect_exit 130 "Ctrl+C at ${width}x$height"
  e2e_stop
done <<EOF_SIZES
79|25|$notice|
80|24|$notice|
20|1|Enlarge to 80x25|
2|2|80|x2
1|1|8|
EOF_SIZES
e2e_done
