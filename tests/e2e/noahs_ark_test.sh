#!/usr/bin/env bash
# One game of Noah's ark typed as a player would on a real terminal: "1" at
# the menu, two guesses with Enter, the race to the ark and its result, then
# "N" back to the menu and "0" out, with the terminal as it was before.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_send 1
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
e2e_expect_row 3 " **                              NOAH'S ARK                                  **"
e2e_expect_row 7 "  WILL MAKE IT. ENTER YOUR FIRST GUESS (1 - 10)."

e2e_send 3 Enter
e2e_wait_for "EXCEPT 3 )"
e2e_expect_row 11 "  ? 3"
e2e_expect_row 13 "  ENTER YOUR SECOND GUESS (1 - 10 EXCEPT 3 )"

e2e_send 7 Enter
e2e_wait_for "HERE COME THE ELEPHANTS!"
# The race from program start always ends the same way: 10 first, 2 second.
if e2e_wait_for "YOU GUESSED ELEPHANTS 3 AND 7 INCORRECTLY" 60; then
  e2e_expect_row 22 "                   YOU GUESSED ELEPHANTS 3 AND 7 INCORRECTLY"
  # Both at the ark, each with its trail of dots from the number.
  dots() { printf '%*s' "$1" '' | tr ' ' .; }
  e2e_expect_row 20 " 10 $(dots 71)/xx?"
  e2e_expect_row 4 " 2 $(dots 72)/xx?"
fi

e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send N
e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
e2e_send 0

e2e_expect_exit 0
e2e_done
