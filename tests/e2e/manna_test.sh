#!/usr/bin/env bash
# Manna on a real terminal: the speed question, a game at speed 20 with the
# falling piece visible while it falls, the catch count and back to the menu.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_send 2
e2e_wait_for "INPUT GAME SPEED (1 IS HARD 1000 IS EASY)"
e2e_expect_row 7 " TRY TO CATCH AS MUCH MANNA AS POSSIBLE BY MOVING YOUR BASKET LEFT (<) OR RIGHT"
e2e_type "20"
e2e_send Enter
e2e_wait_for "-----------------------------------------------------------------------------"

# The piece stands on the screen between the ticks, so a look at the screen
# nearly always finds it on rows 1 to 20 (it may be landing, on row 21).
# The basket is covered only while a caught piece lands in it.
seen=0 baskets=0
for _ in 1 2 3 4 5 6 7 8; do
  sleep 0.3
  if e2e_screen | sed -n '2,21p' | grep -q 'o'; then seen=$((seen + 1)); fi
  if e2e_row 21 | grep -q '  U'; then baskets=$((baskets + 1)); fi
  e2e_send Left  # an arrow key moves nothing
  e2e_type "<"
done
if [ "$seen" -lt 6 ]; then e2e_fail "falling piece seen in only $seen of 8 looks"; fi
if [ "$baskets" -lt 6 ]; then e2e_fail "basket seen in only $baskets of 8 looks"; fi

e2e_wait_for "GAME OVER" 60
e2e_expect_row 8 "                                    GAME OVER"
if ! e2e_row 10 | grep -Eq '^          YOU CAUGHT [0-9]+ PIECES? OF MANNA OUT OF A POSSIBLE 21 PIECES *$'; then
  e2e_fail "row 10: $(e2e_row 10)"
fi
e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send n
e2e_wait_for "KALVENTORIUMSPLENDAX"
e2e_send 0
e2e_expect_exit 0
e2e_done
