#!/usr/bin/env bash
# One game of rapture as a player types it: "Y" to begin, the person found
# on the field and witnessed to, then guesses on row S (where no person ever
# stands) until the rapture comes, the tally, "N" back to the menu and "0".
source "$(dirname "$0")/lib.sh"

# The place of the "P" on rows 1 to 19 of the field, as "ROW COLUMN".
find_person() {
  e2e_screen | sed -n '2,20p' | awk '{ i = index($0, "P"); if (i) { print NR, i - 1; exit } }'
}
# Character at row $1, column $2 (0-based).
cell() { e2e_row "$1" | cut -c"$(($2 + 1))"; }

e2e_start
e2e_send 9
e2e_wait_for "ENTER 'Y' WHEN READY TO BEGIN"
e2e_expect_row 3 " **$(printf '%27s')THE RAPTURE GAME$(printf '%31s')**"
e2e_send y
e2e_wait_for "GUESS THE LOCATION OF 'P':"
e2e_expect_row 0 "$(printf '%*s' 77 '' | tr ' ' -)"

read -r row column <<< "$(find_person)"
if [ -z "${row:-}" ]; then
  e2e_fail "no person on the field"
  e2e_done
fi
letter=$(printf "\\$(printf '%03o' $((64 + row)))")
e2e_send "$letter"
e2e_wait_for "ENTER HORIZONTAL (01 TO 75)"
e2e_type "$column"
e2e_send Enter
e2e_wait_for "YOU LOCATED THE PERSON AND WITNESSED TO HIM. PRAISE THE LORD!!"
[ "$(cell "$row" "$column")" = Y ] || e2e_fail "no Y where the person stood"
e2e_wait_for "GUESS THE LOCATION OF 'P':"
opportunities=1

# Misses on row S, column after column, until the rapture.
for miss in $(seq 1 29); do
  e2e_send s
  e2e_type "$miss"
  e2e_send Enter
  opportunities=$((opportunities + 1))
  waited=0
  until [ "$(cell 19 "$miss")" = T ] && [ "$(e2e_cursor)" = "62 21" ]; do
    if e2e_screen | grep -qF "CHRISTIANS HAVE BEEN RAPTURED!"; then break 2; fi
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge 100 ]; then
      e2e_fail "miss $miss: neither the next guess nor the rapture"
      e2e_done
    fi
  done
done

e2e_wait_for "CHRISTIANS HAVE BEEN RAPTURED!"
e2e_expect_row 8 "CHRISTIANS HAVE BEEN RAPTURED! WHILE YOU WERE STILL ON EARTH YOU LOCATED"
e2e_expect_row 10 "AND WITNESSED FOR CHRIST TO 1 PERSON OUT OF $opportunities OPPORTUNITIES."
[ "$opportunities" -ge 10 ] || e2e_fail "rapture after only $opportunities opportunities"
[ "$(e2e_bells)" -eq 2 ] || e2e_fail "expected the hit's 2 bells, heard $(e2e_bells)"

e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send n
e2e_wait_for "INPUT GAME CHOICE NUMBER"
e2e_send 0
e2e_expect_exit 0
e2e_done
