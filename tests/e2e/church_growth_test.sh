#!/usr/bin/env bash
# One short game of church growth as a player types it: "1E" refused as the
# difficulty, then from program start at difficulty 1 the church has 82
# members; one guess too few, then the right one after the church has grown
# by two.
source "$(dirname "$0")/lib.sh"

# Waits until the program has rung $1 bells in all.
wait_for_bells() {
  local waited=0
  while [ "$(e2e_bells)" -lt "$1" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge 100 ]; then
      e2e_fail "expected $1 bells, heard $(e2e_bells)"
      return 1
    fi
  done
}

e2e_start
e2e_send 8
e2e_wait_for "THE CHURCH GROWTH GAME"
e2e_wait_for "25 IS HARDEST"
# An exponent letter with no digits after it is no number: refused, and the
# question comes again three rows down.
e2e_type 1E
e2e_send Enter
e2e_wait_for "Redo from start"
e2e_expect_row 14 "? 1E"
e2e_expect_row 16 "Redo from start"
e2e_expect_row 17 "?"
e2e_type 1
e2e_send Enter
e2e_wait_for "GUESS THE NUMBER OF MEMBERS THE CHURCH NOW HAS"
e2e_expect_row 1 " $(printf '%*s' 78 '' | tr ' ' '*')"
e2e_type 81
e2e_send Enter
e2e_wait_for "YOUR GUESS OF 81 MEMBERS WAS TOO FEW. GUESS A HIGHER NUMBER"
e2e_expect_row 20 "THE CHURCH IS PRESENTLY ADDING NEW MEMBERS"
# The pause, then two new members, each with a bell.
wait_for_bells 2
e2e_type 84
e2e_send Enter
e2e_wait_for "IS THE CORRECT MEMBERSHIP"
e2e_expect_row 22 " 84 IS THE CORRECT MEMBERSHIP. YOU GUESSED IT IN 2 TRIES."
wait_for_bells 3
e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send n
e2e_wait_for "9  THE RAPTURE GAME"
e2e_send 0
e2e_expect_exit 0
e2e_done
