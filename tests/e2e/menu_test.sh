# The title screen in a real terminal: drawn as it should be, invalid keys
# dropped, "0" exiting with status 0 and the terminal's modes restored,
# under the TERM values players use.
source "$(dirname "$0")/lib.sh"

for term in tmux-256color screen xterm-256color; do
  e2e_start "$term"
  e2e_expect_row 3 " **                         KALVENTORIUMSPLENDAX                             **"
  e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
  e2e_expect_row 16 "        5  THE EXODUS GAME                    0  EXIT TO SYSTEM"
  e2e_wait_for "INPUT GAME CHOICE NUMBER"
  # Keys no menu line offers, an arrow, a function key and an undecodable
  # sequence: each costs a pass and changes nothing.
  e2e_send x A '!' Left F5 Escape
  e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[99;99z'
  sleep 4.5
  e2e_expect_row 3 " **                         KALVENTORIUMSPLENDAX                             **"
  e2e_expect_row 10 "        2  MANNA FROM HEAVEN                  7  HEAVENLY MANSIONS"
  e2e_send 0
  e2e_expect_exit 0 "under $term"
  # The last screen stays visible above the shell's prompt.
  e2e_screen | grep -qF "KALVENTORIUMSPLENDAX" || e2e_fail "menu not left on the screen under $term"
  e2e_stop
done
e2e_done
