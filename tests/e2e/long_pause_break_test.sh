# Ctrl+C in the middle of a long pause ends the program at once, not when
# the pause is over: during the elephants' race, the water stream's bells
# and the pause before the play-again question. What the pause held back
# is never shown.
source "$(dirname "$0")/lib.sh"

# Plays up to the pause; sets `shown` to what shows while it runs and
# `after` to what comes only once it is over.
reach() {
  e2e_start
  case $1 in
    race)
      e2e_send 1
      e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)." || return
      e2e_send 3 Enter
      e2e_wait_for "EXCEPT 3 )" || return
      e2e_send 7 Enter
      shown="HERE COME THE ELEPHANTS!" after="YOU GUESSED ELEPHANTS" ;;
    water)  # nine moves from program start find the water; 80 bells follow
      e2e_send 4
      e2e_wait_for "ENTER 1(EASY)-16(HARD)" || return
      e2e_send 1 Enter
      e2e_wait_for "WHICH DIRECTION?" || return
      e2e_send 3 3 6 6 6 6 6 6 6
      shown="vvvvv" after="DO YOU WANT TO PLAY AGAIN?" ;;
    play-again)  # the church's 82 members guessed at once; 2500 units
      e2e_send 8
      e2e_wait_for "INPUT 1 TO 25" || return
      e2e_type 1; e2e_send Enter
      e2e_wait_for "GUESS THE NUMBER OF MEMBERS" || return
      e2e_type 82; e2e_send Enter
      shown="IS THE CORRECT MEMBERSHIP" after="DO YOU WANT TO PLAY AGAIN?" ;;
  esac
  e2e_wait_for "$shown" 20
}

for place in race water play-again; do
  reach "$place" || { e2e_stop; continue; }
  pid=$(program_pid)
  bells=$(e2e_bells)
  e2e_send C-c
  e2e_expect_gone "$pid" 2 "Ctrl+C in the $place"
  e2e_expect_exit 130 "Ctrl+C in the $place"
  e2e_screen | grep -qF -- "$after" && e2e_fail "Ctrl+C in the $place: what came after the pause shows"
  if [ "$place" = water ] && [ $(($(e2e_bells) - bells)) -ge 70 ]; then
    e2e_fail "the water's bells rang on after Ctrl+C"
  fi
  e2e_stop
done
e2e_done
