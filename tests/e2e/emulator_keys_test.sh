# The line editor's keys as each common terminal emulator sends them, byte
# for byte, with the keypad in the numeric mode the program keeps, under
# that emulator's own TERM: the same edits give the same entry and cursor
# in every one. The bytes are typed into tmux as they are (send-keys -H),
# so tmux's own key names play no part.
source "$(dirname "$0")/lib.sh"

# One line per emulator: its name, its TERM, then the bytes in hex (dots
# for spaces) of Left, Right, Home, End, Insert, Delete, Ctrl+Left,
# Ctrl+Right, Ctrl+End and Backspace.
emulators=(
  "xterm xterm-256color 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
  "VTE vte-256color 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
  "kitty xterm-kitty 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
  "Alacritty alacritty 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
  "mlterm mlterm 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
  # Its Ctrl keys are its entry's kLFT5, kRIT5 and kEND5.
  "rxvt-unicode rxvt-unicode-256color 1b.5b.44 1b.5b.43 1b.5b.37.7e 1b.5b.38.7e 1b.5b.32.7e 1b.5b.33.7e 1b.4f.64 1b.4f.63 1b.5b.38.5e 7f"
  # Its Insert, Delete and Ctrl+End are not in its entry, which lists what
  # it sends with the keypad in application mode.
  "st st-256color 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.34.7e 1b.5b.34.68 1b.5b.50 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.4a 7f"
  "tmux tmux-256color 1b.5b.44 1b.5b.43 1b.5b.31.7e 1b.5b.34.7e 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
  "screen screen 1b.5b.44 1b.5b.43 1b.5b.31.7e 1b.5b.34.7e 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f"
)

declare -A bytes
key_names=(Left Right Home End Insert Delete C-Left C-Right C-End BSpace)

# Types the named keys, each as the emulator's bytes in one read.
press() {
  local key
  for key in "$@"; do
    # shellcheck disable=SC2086
    e2e_tmux send-keys -t "$E2E_SESSION" -H ${bytes[$key]//./ }
    sleep 0.05
  done
}

expect_entry() {  # the row of the question and where the cursor stands
  e2e_expect_row 11 "  ? $1"
  local cursor
  cursor=$(e2e_cursor)
  [ "$cursor" = "$2 11" ] || e2e_fail "$name, after [$1]: cursor at $cursor, expected column $2"
}

for line in "${emulators[@]}"; do
  read -r name term codes <<<"$line"
  read -ra codes <<<"$codes"
  for i in "${!key_names[@]}"; do bytes[${key_names[$i]}]=${codes[$i]}; done
  if ! infocmp "$term" >/dev/null 2>&1; then
    # kitty's entry comes in a package of its own (kitty-terminfo).
    if [ "${CI:-}" = true ]; then e2e_fail "$name: no terminfo entry $term"; else echo "skipped $name: no terminfo entry $term"; fi
    continue
  fi
  e2e_start "$term"
  e2e_send 1
  e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
  sleep 0.2
  e2e_type "12 34"
  press Left Left Insert
  e2e_type 9
  expect_entry "12 934" 8
  press Home Delete
  expect_entry "2 934" 4
  press End BSpace
  expect_entry "2 93" 8
  press C-Left C-End
  expect_entry "2" 6
  press C-Left C-Right Right
  e2e_type 5
  expect_entry "2  5" 8
  [ "$(e2e_bells)" = 0 ] || e2e_fail "$name: $(e2e_bells) bells where every key had its use"
  e2e_send C-c
  e2e_wait_for "*Break*"
  e2e_expect_exit 130 "Ctrl+C under $name's TERM"
  e2e_stop
done
e2e_done
