#!/usr/bin/env bash
# Heavenly mansions in a real terminal: the title, a refused direction, then
# one search played from what the screen shows (the hint, the mansion number
# and the open walls) until the first apostle is found; Ctrl+C leaves.
source "$(dirname "$0")/lib.sh"

# The open walls as the screen shows them, in the order N S E W.
doors() {
  local top bottom middle doors=""
  top=$(e2e_row 2); bottom=$(e2e_row 18); middle=$(e2e_row 11)
  [ "${top:40:1}" != "*" ] && doors+=N
  [ "${bottom:40:1}" != "*" ] && doors+=S
  [ "${middle:76:1}" != "*" ] && doors+=E
  [ "${middle:4:1}" != "*" ] && doors+=W
  echo "$doors"
}
mansion() { e2e_row 4 | sed 's/.*MANSION NUMBER *\([0-9-]*\).*/\1/'; }
hint() { e2e_row 14 | sed "s/.*YOU HAVEN'T BEEN TO *\([0-9-]*\).*/\1/"; }
abs() { echo $(($1 < 0 ? -$1 : $1)); }
# Fewest moves of one and ten that cover a distance.
moves_between() {
  local d=$1 best tens cost
  best=$(abs "$d")
  for tens in $((d / 10 - 2)) $((d / 10 - 1)) $((d / 10)) $((d / 10 + 1)) $((d / 10 + 2)); do
    cost=$(($(abs "$tens") + $(abs $((d - 10 * tens)))))
    [ "$cost" -lt "$best" ] && best=$cost
  done
  echo "$best"
}
# Waits until the mansion numbered $1 stands with its prompt or a find.
wait_for_mansion() {
  local waited=0 screen
  while :; do
    screen=$(e2e_screen)
    if grep -qF "MANSION NUMBER $1 " <<<"$screen" &&
      grep -qE "WHICH DIRECTION|YOU FOUND" <<<"$screen"; then
      return 0
    fi
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge 100 ]; then
      e2e_fail "mansion $1 never appeared"
      return 1
    fi
  done
}

e2e_start
e2e_send 7
e2e_wait_for "PRESS 'Y' WHEN READY TO PLAY."
e2e_expect_row 3 " **                           HEAVENLY MANSIONS                              **"
e2e_expect_row 7 "     WANDER THRU THE 'MANY MANSIONS' OF JOHN 14:6 AND FIND THE 12 APOSTLES."
e2e_send y
e2e_wait_for "WHICH DIRECTION"

e2e_send x
e2e_wait_for "YOU CAN'T GO THAT DIRECTION AT THIS TIME"
e2e_expect_row 21 "                    YOU CAN'T GO THAT DIRECTION AT THIS TIME"
[ "$(e2e_bells)" -ge 1 ] || e2e_fail "no bell for the refusal"
e2e_wait_for "WHICH DIRECTION"

moves=0
while ! e2e_screen | grep -qF "YOU FOUND"; do
  e2e_send h
  e2e_wait_for "YOU HAVEN'T BEEN TO" || break
  here=$(mansion)
  target=$(hint)
  open=$(doors)
  best="" best_cost=999999
  for move in S:10 N:-10 E:1 W:-1; do
    key=${move%%:*} delta=${move#*:}
    case $open in *"$key"*) ;; *) continue ;; esac
    cost=$(moves_between $((target - here - delta)))
    if [ "$cost" -lt "$best_cost" ]; then best=$key best_delta=$delta best_cost=$cost; fi
  done
  [ -n "$best" ] || { e2e_fail "no open wall read in mansion $here ($open)"; break; }
  e2e_send "$best"
  wait_for_mansion $((here + best_delta)) || break
  moves=$((moves + 1))
  [ "$moves" -lt 100 ] || { e2e_fail "no apostle after 100 moves"; break; }
done

e2e_expect_row 21 "      YOU FOUND 1 APOSTLE     ARE YOU READY TO LOOK FOR ANOTHER ONE?"
e2e_expect_row 16 "    ** ^                                                                   **"
e2e_send y
e2e_wait_for "WHICH DIRECTION"

e2e_send C-c
e2e_expect_exit 130
e2e_done
