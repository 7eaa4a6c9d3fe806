# Padding in a terminfo entry is time the terminal asks to be given after
# a string; with no pad character (npc) ncurses sleeps it out. Entries made
# here with tic, from tmux-256color: a bell asking for 1000 s, a cursor
# placement asking for 5 s each time, mandatory, and the alternate screen,
# which ncurses enters as it takes the terminal, asking for 1000 s. The
# program rings the bell as its one byte, places the cursor and enters the
# alternate screen without waiting: its screens are those of the plain
# entry, cell for cell and cursor, and Ctrl+C ends it at once. The limit
# here is the test's, generous on a loaded machine; the figure printed is
# the time each took.
source "$(dirname "$0")/lib.sh"

# The entry $1 with npc and sed's edit $2, which must leave the padding $3.
make_padded() {
  e2e_make_entry "$1" 's/^\(\t[^=]*\)am,/\1am, npc,/' "$2" > "$E2E_DIR/$1.made"
  grep -q "[[:space:]]npc," "$E2E_DIR/$1.made" && grep -qF "$3" "$E2E_DIR/$1.made" ||
    e2e_fail "$1: the entry lacks npc or $3"
}
make_padded kal-slow-bell 's/\([[:space:]]\)bel=^G,/\1bel=^G$<1000000>,/' '$<1000000>,'
make_padded kal-slow-cup 's/\([[:space:]]\)cup=\([^,]*\),/\1cup=\2$<5000\/>,/' '$<5000/>,'
make_padded kal-slow-smcup 's/\([[:space:]]\)smcup=\([^,]*\),/\1smcup=\2$<1000000>,/' 'smcup=\E[?1049h$<1000000>,'

# The menu, Noah's first screen with the bell rung at the line editor (the
# up arrow), and Ctrl+C there: each screen and its cursor, to set beside
# those of the plain entry.
for term in tmux-256color kal-slow-bell kal-slow-cup kal-slow-smcup; do
  E2E_BEFORE="TERMINFO='$E2E_TERMINFO'" e2e_start "$term" || { e2e_stop; continue; }
  pid=$(program_pid)
  e2e_wait_for "PRESS A DIGIT TO CHOOSE, 0 TO LEAVE"
  { e2e_screen; e2e_cursor; } > "$E2E_DIR/$term.menu"
  e2e_send 1
  e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
  bells=$(e2e_bells)
  e2e_send Up
  sleep 0.3
  [ "$(e2e_bells)" -eq $((bells + 1)) ] || e2e_fail "$term: $(($(e2e_bells) - bells)) bells for one"
  { e2e_screen; e2e_cursor; } > "$E2E_DIR/$term.game"
  e2e_send C-c
  if e2e_expect_gone "$pid" 2 "$term: Ctrl+C after the bell"; then
    echo "$term: ended ${E2E_ENDED_MS} ms after Ctrl+C"
  fi
  e2e_expect_exit 130 "$term"
  e2e_screen > "$E2E_DIR/$term.end"
  for screen in menu game end; do
    cmp -s "$E2E_DIR/tmux-256color.$screen" "$E2E_DIR/$term.$screen" ||
      e2e_fail "$term: the $screen screen differs from the plain entry's: $(diff "$E2E_DIR/tmux-256color.$screen" "$E2E_DIR/$term.$screen")"
  done
  e2e_stop
done
e2e_done
