#!/usr/bin/env bash
# One game of Exodus typed as a player would on a real terminal: "5" at the
# menu, difficulty 1, battles until one is lost, then four steps into the
# wall onto the band the Amorites left, to "GAME OVER", each drive-back
# shown on the screen for its pause; "N" back to the menu and "0" out.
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

# From program start the fifth battle is the first one lost: the message
# stays on the screen, with the band over the start where they were caught,
# until the march starts again.
bells=$(e2e_bells)
e2e_send x x x x x
drove_back="THE AMORITES DROVE YOU BACK TO EGYPT. START OVER."
if e2e_wait_for "$drove_back"; then
  e2e_expect_row 21 "$drove_back"
  [ "$(e2e_row 18 | cut -c1-5)" = " *AAA" ] || e2e_fail "no band where they were caught"
  sleep 0.8
  e2e_expect_row 21 "$drove_back"
fi
e2e_wait_for "INPUT N, S, E OR W AND X FOR BATTLE"

# Four steps onto that band: each drive-back is held before the next march,
# the last one before "GAME OVER".
e2e_send s s s s
last=""
started=$(date +%s%N)
for _ in $(seq 200); do
  row=$(e2e_row 21 | sed 's/ *$//')
  case $row in *"GAME OVER"*) break ;; esac
  last=$row
  sleep 0.1
done
held_ms=$((($(date +%s%N) - started) / 1000000))
[ "$last" = "$drove_back" ] || e2e_fail "before GAME OVER row 21 showed [$last]"
[ "$held_ms" -ge 5000 ] || e2e_fail "four drive-backs held only $held_ms ms"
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
