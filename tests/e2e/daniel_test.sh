#!/usr/bin/env bash
# One short visit to the lions' den typed as a player would on a real
# terminal: "6" at the menu, "y" for a game, one step beside a lion that
# then catches Daniel, the tally, "n" for the farewell and back to the menu,
# then "0" out with the terminal as it was before.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_send 6
e2e_wait_for "READY TO BEGIN GAME?"
e2e_expect_row 2 " **$(printf '%24s' '')DANIEL IN THE LION'S DEN$(printf '%26s' '')**"
e2e_expect_row 6 " DANIEL (T) IS IN A DEN WITH 5 LIONS (@). TELL DANIEL WHICH WAY TO MOVE TO"

e2e_send y
e2e_wait_for "TELL DANIEL WHICH WAY TO MOVE"
# From program start the first den is always the same: Daniel with lion 3
# right beside him.
e2e_expect_row 4 "O     O           O   T @             O             LIONS     =@"
e2e_expect_row 18 "O O O O O O O O O O O O O O O O O O O O      THERE ARE 5 LIONS AFTER DANIEL"

# Standing still lets lion 3 step onto him; lion 1 comes up beside them.
e2e_send 5
e2e_wait_for "WANT TO PLAY AGAIN?"
e2e_expect_row 4 "O     O           O @ @               O             LIONS     =@"
e2e_expect_row 18 "O O O O O O O O O O O O O O O O O O O O      THERE ARE 4 LIONS AFTER DANIEL"
e2e_expect_row 20 "YOU DID NOT KEEP THE LIONS FROM DANIEL SO GOD RAPTURED HIM"
e2e_expect_row 21 "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  1  WANT TO PLAY AGAIN?"

# The farewell's last line scrolls the screen up one row.
e2e_send n
e2e_wait_for "NEXT TIME YOU MAY WIN  1 , OR MORE!!!!!"
e2e_expect_row 20 "SO FAR YOU HAVE WON  0  GAMES AND YOU HAVE LOST  1  WANT TO PLAY AGAIN?"
e2e_expect_row 21 "TRY AGAIN SOMETIME THIS TIME YOU WON  0  GAMES"
e2e_expect_row 22 "NEXT TIME YOU MAY WIN  1 , OR MORE!!!!!"

e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
e2e_send 0

e2e_expect_exit 0
e2e_done
