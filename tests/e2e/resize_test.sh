# A terminal too small for the screen: a notice while the program waits,
# and the screen redrawn from its model when the terminal is large again.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_tmux resize-window -t "$E2E_SESSION" -x 40 -y 10
e2e_wait_for "Please enlarge the terminal"
e2e_send z   # typed while the program waits
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "KALVENTORIUMSPLENDAX"
e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
e2e_tmux resize-window -t "$E2E_SESSION" -x 1 -y 1
sleep 0.3
e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
e2e_wait_for "0  EXIT TO SYSTEM"
e2e_expect_row 22 "                       PRESS A DIGIT TO CHOOSE, 0 TO LEAVE"
e2e_send C-c
e2e_expect_exit 130
e2e_done
