#!/usr/bin/env bash
# One game of Moses' rod typed as a player would on a real terminal: "4" at
# the menu, difficulty 1, the rod steered with the digit keys onto the one
# rock, the water running along its row with a bell at every step, then "N"
# back to the menu and "0" out.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_send 4
e2e_wait_for "ENTER 1(EASY)-16(HARD)"
e2e_expect_row 3 " **                              MOSES' ROD                                  **"
e2e_expect_row 17 "                                                                        4 / 6"

e2e_send 1 Enter
e2e_wait_for "WHICH DIRECTION?"
# From program start the one rock, the water rock, stands at row 13, column 49.
e2e_expect_row 13 "                                                 O"
e2e_expect_row 11 "                                        /"

bells=$(e2e_bells)
e2e_send 3 3 6 6 6 6 6 6 6
if e2e_wait_for "YOU FOUND THE ROCK WITH WATER IN 9 MOVES" 20; then
  v() { printf '%*s' "$1" '' | tr ' ' v; }
  e2e_expect_row 13 "$(v 49)O$(v 29)"
  sleep 0.5
  heard=$(($(e2e_bells) - bells))
  [ "$heard" -ge 80 ] || e2e_fail "expected 80 bells, heard $heard"
fi

e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send N
e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_send 0
e2e_expect_exit 0
e2e_done
