# The last screen stays on the terminal after the end, every row that has
# something on it, those below the cursor too (the menu's last lines lie
# below its blinking prompt), whether the program ends by "0", by Ctrl+C
# or by SIGTERM.
source "$(dirname "$0")/lib.sh"

# The screen without the menu's blinking prompt row.
steady_rows() { e2e_screen | sed '19d'; }

for end in 0 C-c TERM; do
  e2e_start
  e2e_wait_for "PRESS A DIGIT TO CHOOSE, 0 TO LEAVE"
  shown=$(steady_rows)
  case $end in
    TERM) kill -TERM "$(program_pid)"; expected=143 ;;
    C-c) e2e_send C-c; expected=130 ;;
    0) e2e_send 0; expected=0 ;;
  esac
  e2e_expect_exit "$expected" "the end by $end"
  [ "$(steady_rows)" = "$shown" ] || e2e_fail "the end by $end: the last screen is not kept as it was"
  e2e_stop
done
e2e_done
