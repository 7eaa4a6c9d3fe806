#!/usr/bin/env bash
# One game of Exodus typed as a player would on a real terminal: "5" at the
# menu, difficulty 1, battles until one is lost, then four steps into the
# wall onto the band the Amorites left, to "GAME OVER"; "N" back to the menu
# and "0" out.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_send 5
e2e_wait_for "INPUT 1 (HARD) TO 50 (EASY)."
e2e_expect_row 3 " **                           THE EXODUS GAME                                **"
e2e_expect_row 8 "  LAND (P). INPUT 1 (HARD) TO 50 (EASY)."

e2e_send 1 Enter
e2e_wait_for "INPUT N, S, E OR W AND X FOR BATTLE"
e2e_expect_row 1 " ******************************************************************************"
e2e_expect_row 2 " **$(printf '%73s' '')P**"

# From program start the fifth battle is the first one lost.
bells=$(e2e_bells)
e2e_send x x x x x
e2e_send s s s s
if e2e_wait_for "GAME OVER" 20; then
  e2e_expect_row 21 "                                  GAME OVER"
  # The band of the last drive-back over the start, the walls drawn again.
  e2e_expect_row 18 " **AA$(printf '%72s' '')**"
  sleep 0.5
  [ $(($(e2e_bells) - bells)) -ge 1 ] || e2e_fail "no bell at the end"
fi

e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send N
e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_send 0
e2e_expect_exit 0
e2e_done
