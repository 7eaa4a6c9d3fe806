# A window that reports no size (0 x 0, as some terminals do before they
# first set one) is a size unknown: the program starts at the screen's own
# 80 x 25, never at what the terminfo entry says (here one made with tic
# that claims 30000 x 30000), and a window that reports an absurd size is
# taken only up to a sane bound. Either way it stays small (its peak
# memory is the figure; an address space of 512 MB keeps a fault from
# taking the machine), shows the menu, and once the window reports its
# real size draws it there.
source "$(dirname "$0")/lib.sh"

e2e_make_entry kal-huge 's/lines#[0-9]*/lines#30000/' 's/cols#[0-9]*/cols#30000/' |
  grep -q 'cols#30000,.*lines#30000,' || e2e_fail "kal-huge: not 30000 x 30000"

# Each case: the size the window reports (rows, columns), TERM.
while IFS="|" read -r rows columns term; do
  name="a ${rows} x ${columns} window under $term"
  E2E_BEFORE="stty rows $rows cols $columns; ulimit -v 524288; TERMINFO='$E2E_TERMINFO'" e2e_start "$term" ||
    { e2e_stop; continue; }
  pid=$(program_pid)
  e2e_wait_for "PRESS A DIGIT TO CHOOSE, 0 TO LEAVE"
  e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  echo "$name: peak memory ${peak} kB"
  [ "${peak:-999999}" -lt 65536 ] || e2e_fail "$name: peak memory ${peak} kB"
  # The window reports its real size: larger, then 80 x 25.
  e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
  sleep 0.3
  e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
  e2e_wait_for "INPUT GAME CHOICE NUMBER" 5
  e2e_expect_row 22 "                       PRESS A DIGIT TO CHOOSE, 0 TO LEAVE"
  e2e_send C-c
  e2e_expect_exit 130 "$name"
  e2e_stop
done <<EOF_CASES
0|0|kal-huge
0|0|tmux-256color
30000|30000|tmux-256color
EOF_CASES
e2e_done
