# Ended from outside by SIGTERM, SIGHUP or SIGQUIT, or by Ctrl+C, wherever
# the program is (waiting for a key, in a pause, inside the line editor),
# the program leaves the terminal's modes exactly as they were and its last
# screen visible.
source "$(dirname "$0")/lib.sh"

# Starts the program and plays up to a place; sets `shown` to the text that
# shows the program is there and must still show on its last screen.
reach() {
  e2e_start
  case $1 in
    key-wait)  # the quail game waits for "Y"
      e2e_send 3
      shown="ARE YOU READY TO BEGIN GAME?" ;;
    line-editor)  # Noah's first guess, with a digit typed
      e2e_send 1
      e2e_wait_for "ENTER YOUR FIRST GUESS" || return
      e2e_type 5
      shown="? 5" ;;
    pause)  # the 2500 units before the play-again question: the church
      # entered straight after program start has 82 members at difficulty 1
      e2e_send 8
      e2e_wait_for "INPUT 1 TO 25" || return
      e2e_type 1; e2e_send Enter
      e2e_wait_for "GUESS THE NUMBER OF MEMBERS" || return
      e2e_type 82; e2e_send Enter
      shown="IS THE CORRECT MEMBERSHIP" ;;
  esac
  e2e_wait_for "$shown"
}

for place in key-wait line-editor pause; do
  for end in TERM HUP QUIT C-c; do
    reach "$place" || { e2e_stop; continue; }
    if [ "$end" = C-c ]; then
      e2e_send C-c
      expected=130
    else
      kill -s "$end" "$(program_pid)"
      expected=$((128 + $(kill -l "$end")))
    fi
    e2e_expect_exit "$expected" "$end at the $place"
    e2e_screen | grep -qF -- "$shown" || e2e_fail "$end at the $place: last screen not visible"
    if [ "$place" = pause ] && e2e_screen | grep -qF "DO YOU WANT TO PLAY AGAIN?"; then
      e2e_fail "$end at the $place: the pause was over before the program ended"
    fi
    if [ "$place" = line-editor ] && [ "$end" = C-c ]; then
      e2e_expect_row 11 "  ? 5*Break*"
    fi
    e2e_stop
  done
done

e2e_done
