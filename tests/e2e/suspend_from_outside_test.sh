# Stopped from outside (SIGSTOP, SIGTTIN, SIGTTOU sent by another process)
# while it plays as a job of an interactive bash, and brought back with
# "fg": the shell has put its own modes on the terminal meanwhile (echo,
# lines, a carriage return before each line feed), and the program takes
# its own back before the next key, as after Ctrl+Z. So the terminal's
# modes are the program's again, a key acts at once without Enter and is
# not echoed, and the screen is exactly the game's: the menu as it was
# left, and a whole race of Noah's ark just as a full repaint shows it.
source "$(dirname "$0")/lib.sh"

e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
  "env -i HOME='$E2E_DIR' PATH='$PATH' PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
e2e_wait_for '$'
# Each its own command line: a job that stops would let the rest of a
# line run on.
e2e_type "stty -g > '$E2E_DIR/stty.before'"
e2e_send Enter
e2e_type "TERM=tmux-256color '$E2E_PROGRAM'"
e2e_send Enter
e2e_wait_for "INPUT GAME CHOICE NUMBER"
shell=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -P "$shell" -xf "$E2E_PROGRAM")
tty=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_tty}')
# The menu without its prompt's row, which blinks.
menu_rows() { e2e_screen | sed 19d; }
sleep 0.3
menu=$(menu_rows)
playing=$(stty -F "$tty" -g)

# The state letter of process $1 (R, S, T, ...).
state() { local stat; stat=$(cat "/proc/$1/stat" 2>/dev/null) && stat=${stat##*) } && echo "${stat%% *}"; }

for signal in STOP TTIN TTOU; do
  kill -s "$signal" "$pid"
  for _ in $(seq 50); do [ "$(state "$pid")" = T ] && break; sleep 0.1; done
  [ "$(state "$pid")" = T ] || e2e_fail "SIG$signal: the program did not stop"
  e2e_wait_for "Stopped" || break
  [ "$(stty -F "$tty" -g)" != "$playing" ] || e2e_fail "SIG$signal: the shell left the program's modes on"
  e2e_type "fg"
  e2e_send Enter
  for _ in $(seq 50); do [ "$(state "$pid")" != T ] && [ "$(stty -F "$tty" -g)" = "$playing" ] && break; sleep 0.1; done
  [ "$(stty -F "$tty" -g)" = "$playing" ] ||
    e2e_fail "SIG$signal: after fg the terminal's modes are [$(stty -F "$tty" -a | tr '\n' ' ')]"
  e2e_wait_for "INPUT GAME CHOICE NUMBER"
  sleep 0.3
  [ "$(menu_rows)" = "$menu" ] || e2e_fail "SIG$signal: after fg the menu is not as it was left"
done

# One key, no Enter: the game begins, and nothing of the key shows.
e2e_send 1
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)." 3
e2e_expect_row 8 ""
e2e_send 3 Enter 7 Enter
e2e_wait_for "HERE COME THE ELEPHANTS!"
e2e_wait_for "DO YOU WANT TO PLAY AGAIN?" 60
# The race's rows, without the question below, which blinks.
sleep 0.3
race=$(e2e_screen | head -n 21)
kill -s WINCH "$pid"  # a full repaint
sleep 0.5
repainted=$(e2e_screen | head -n 21)
if [ "$race" != "$repainted" ]; then
  e2e_fail "the race differs from its full repaint: $(diff <(echo "$race") <(echo "$repainted"))"
fi
e2e_send C-c
e2e_wait_for '$'
e2e_type "echo \$? > '$E2E_DIR/status'; stty -g > '$E2E_DIR/stty.after'"
e2e_send Enter
e2e_expect_exit 130
e2e_done
