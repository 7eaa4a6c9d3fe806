# What each common terminal emulator sends for the line editor's keys, with
# the keypad in the numeric mode the program keeps and the cursor keys in
# their normal mode, as emulators_test.sh finds them by pressing the keys
# in the real emulators (the same in xterm, VTE, kitty, Alacritty and
# mlterm), and as tmux sends them.
# One line per emulator: its name, its TERM, then the bytes in hex (dots
# for spaces) of Left, Right, Home, End, Insert, Delete, Ctrl+Left,
# Ctrl+Right, Ctrl+End, Backspace, Escape, Tab, Up and Down.
emulators=(
  "xterm xterm-256color 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
  "VTE vte-256color 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
  "kitty xterm-kitty 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
  "Alacritty alacritty 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
  "mlterm mlterm 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.46 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
  # Its Ctrl keys are its entry's kLFT5, kRIT5 and kEND5.
  "rxvt-unicode rxvt-unicode-256color 1b.5b.44 1b.5b.43 1b.5b.37.7e 1b.5b.38.7e 1b.5b.32.7e 1b.5b.33.7e 1b.4f.64 1b.4f.63 1b.5b.38.5e 7f 1b 09 1b.5b.41 1b.5b.42"
  # Its Insert, Delete and Ctrl+End are not in its entry, which lists what
  # it sends with the keypad in application mode.
  "st st-256color 1b.5b.44 1b.5b.43 1b.5b.48 1b.5b.34.7e 1b.5b.34.68 1b.5b.50 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.4a 7f 1b 09 1b.5b.41 1b.5b.42"
  "tmux tmux-256color 1b.5b.44 1b.5b.43 1b.5b.31.7e 1b.5b.34.7e 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
  "screen screen 1b.5b.44 1b.5b.43 1b.5b.31.7e 1b.5b.34.7e 1b.5b.32.7e 1b.5b.33.7e 1b.5b.31.3b.35.44 1b.5b.31.3b.35.43 1b.5b.31.3b.35.46 7f 1b 09 1b.5b.41 1b.5b.42"
)

key_names=(Left Right Home End Insert Delete C-Left C-Right C-End BSpace Escape Tab Up Down)

# The emulator's line of the table: "NAME TERM BYTES...".
emulator_line() {
  local line
  for line in "${emulators[@]}"; do
    [ "${line%% *}" = "$1" ] && { echo "$line"; return 0; }
  done
  return 1
}

# Edits the entry of Noah's ark's first guess with every one of those keys,
# each step checked by the entry it leaves and the cursor's column: the
# test gives press (key names as above), type_text and expect_entry. Up
# and Down ring the bell, once each.
edit_the_guess() {
  type_text "12 34"
  press Left Left Insert
  type_text 9
  expect_entry "12 934" 8      # insert in the middle
  press Home Delete
  expect_entry "2 934" 4       # movement leaves insert mode
  press End BSpace
  expect_entry "2 93" 8
  press C-Left C-End
  expect_entry "2" 6           # back one word, delete to the end
  press C-Left C-Right Right
  type_text 5
  expect_entry "2  5" 8        # Right at the end adds a space
  press Escape
  expect_entry "" 4            # erased
  press Tab
  type_text 1
  expect_entry "        1" 13  # spaces to the next tab stop
  press Home Insert Up
  type_text 7
  expect_entry "7       1" 5   # Up rings and leaves insert mode
  press Insert Down
  type_text 8
  expect_entry "78      1" 6   # and so does Down
}
