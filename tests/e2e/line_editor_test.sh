# The line editor's keys as a real terminal sends them, decoded into the
# numeric input of Noah's ark's first question, under each TERM value.
source "$(dirname "$0")/lib.sh"

expect_entry() {  # the row of the question and where the cursor stands
  e2e_expect_row 11 "  ? $1"
  local cursor
  cursor=$(e2e_cursor)
  [ "$cursor" = "$2 11" ] || e2e_fail "after [$1]: cursor at $cursor, expected column $2"
}

for term in tmux-256color screen; do
  e2e_start "$term"
  e2e_send 1
  e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
  sleep 0.2
  e2e_type "12 34"
  expect_entry "12 34" 9
  e2e_send Left Left Insert 9          # insert in the middle
  expect_entry "12 934" 8
  e2e_send Home Delete                 # movement leaves insert mode
  expect_entry "2 934" 4
  e2e_send End BSpace
  expect_entry "2 93" 8
  e2e_send C-Left C-End                # back one word, delete to the end
  expect_entry "2" 6
  e2e_send C-Left C-Right Right 5      # Right at the end adds a space
  expect_entry "2  5" 8
  e2e_send Escape
  sleep 0.2
  expect_entry "" 4
  e2e_send F1 Up                       # ignored; rings the bell
  expect_entry "" 4
  e2e_send KP1 Tab
  expect_entry "1" 12
  e2e_send Home KP1 KP0 Enter          # keypad digits; "10" and blanks read as 10
  e2e_wait_for "EXCEPT 10 )"
  e2e_send C-c
  e2e_wait_for "*Break*"
  e2e_expect_exit 130 "Ctrl+C in the editor under $term"
  e2e_stop
done
e2e_done
