# A storm of resizes, from 40 x 10 to 120 x 40, while manna falls: nothing
# crashes, the game goes on under it, and once the terminal is large enough
# again the screen is the game's as its model holds it, at any size from
# 80 x 25 up.
source "$(dirname "$0")/lib.sh"

ground=$(printf '%77s' '' | tr ' ' '-')

# The rows every screen of a Manna game shows: the ground on row 22, the
# basket's "U" on row 21 at an even column from 2 to 70, and nothing past
# column 79 or below row 24 however large the terminal.
expect_manna_rows() {
  local screen basket
  screen=$(e2e_screen)
  e2e_expect_row 22 "$ground"
  basket=$(e2e_row 21 | grep -bo U | head -n 1 | cut -d: -f1)
  if [ -z "$basket" ] || [ $((basket % 2)) != 0 ] || [ "$basket" -lt 2 ] || [ "$basket" -gt 70 ]; then
    e2e_fail "$1: no basket on row 21"
  fi
  if printf '%s\n' "$screen" | cut -c81- | grep -q '[^ ]'; then e2e_fail "$1: text right of column 79"; fi
  if printf '%s\n' "$screen" | sed -n '26,$p' | grep -q '[^ ]'; then e2e_fail "$1: text below row 24"; fi
}

e2e_start
pid=$(program_pid)
e2e_send 2
e2e_wait_for "INPUT GAME SPEED"
# Fifty units a tick: a game of about fifteen seconds, longer than the storm.
e2e_type 50
e2e_send Enter
e2e_wait_for "$ground"

sizes=("40 10" "120 40" "79 25" "80 24" "41 33" "100 12" "55 40" "120 10" "80 25" "64 20" "90 30" "40 40")
for round in 1 2 3; do
  for size in "${sizes[@]}"; do
    read -r width height <<< "$size"
    e2e_tmux resize-window -t "$E2E_SESSION" -x "$width" -y "$height"
    e2e_send '>'
    sleep 0.05
  done
done
e2e_has_ended "$pid" && e2e_fail "the program did not survive the storm"

e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
sleep 0.3
expect_manna_rows "at 80 x 25"
e2e_tmux resize-window -t "$E2E_SESSION" -x 120 -y 40
sleep 0.3
expect_manna_rows "at 120 x 40"

# The game has gone on under the storm and ends as always.
e2e_wait_for "GAME OVER" 60
e2e_expect_row 8 "                                    GAME OVER"
e2e_screen | grep -q "^          YOU CAUGHT .* OF MANNA OUT OF A POSSIBLE 21 PIECES" || e2e_fail "no result line"
e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send n
e2e_wait_for "KALVENTORIUMSPLENDAX"
e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
e2e_send C-c
e2e_expect_exit 130
e2e_done
