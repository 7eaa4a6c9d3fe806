# Input no prompt expects, typed on a real terminal: an entry of 255
# characters and more, numbers too large, control characters and function
# keys in the line editor; odd keys at the play-again question. Nothing
# crashes, the screen stays right and the terminal is restored.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_send 1
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
sleep 0.2
# 260 characters: the entry stops at 255 and the bell rings for the rest.
bells=$(e2e_bells)
e2e_type_paced "$(printf '%0260d' 0)"
sleep 0.8
[ $(($(e2e_bells) - bells)) -ge 5 ] || e2e_fail "no bell for the characters past 255"
e2e_expect_row 11 "  ? $(printf '%076d' 0)"
e2e_expect_row 14 "$(printf '%019d' 0)"
e2e_send C-a C-b F2 F12 PageUp Escape
sleep 0.2
e2e_expect_row 11 "  ?"
e2e_expect_row 12 ""
# Forty digits and 1E39 are too large for a number; "Overflow" first.
e2e_type_paced "$(printf '1%039d' 0)"
e2e_send Enter
e2e_wait_for "Redo from start"
e2e_expect_row 13 "Overflow"
e2e_expect_row 14 "Redo from start"
e2e_type "1E39"
e2e_send Enter
sleep 0.5
e2e_expect_row 17 "Overflow"
e2e_expect_row 18 "Redo from start"
e2e_type "5"
e2e_send Enter
e2e_wait_for "EXCEPT 5 )"
e2e_type "6"
e2e_send Enter
e2e_wait_for "DO YOU WANT TO PLAY AGAIN?" 60
# At the question: keys it does not take leave it blinking.
e2e_send x 3 Left F1 Home Escape Enter
e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[1;9Z\e[999~'
sleep 3
# The question blinks: wait for its shown half, in its own column.
e2e_wait_for "                          DO YOU WANT TO PLAY AGAIN?"
e2e_send y
e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
e2e_expect_row 3 "                                 NOAH'S ARK"
e2e_send C-c
e2e_expect_exit 130
e2e_done
