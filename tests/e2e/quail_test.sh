#!/usr/bin/env bash
# Quail on a real terminal: the instructions, the field, a miss, a find, a
# repeated guess, then every quail of the first game after program start
# (whose coveys follow from the menu's fixed reseed), the count of tries
# and back to the menu.
source "$(dirname "$0")/lib.sh"

# The 54 quail hidden from the menu's reseed at program start.
QUAIL="A1A2B1B2C3C4D3D4G2G3H2H3I9I0J9J0N6N7O6O7O8O9P6P7P8P9Q6Q7R3R4R8R9R0S3S4S8S9S0T3T4U3U4V9V0W9W0X9X0Y3Y4Y5Z3Z4Z5"

e2e_start
e2e_send 3
e2e_wait_for "ARE YOU READY TO BEGIN GAME?"
e2e_expect_row 3 " **                              THE QUAIL GAME                              **"
e2e_expect_row 11 " COVEYS OF AT LEAST FOUR. IF YOU FIND ONE, YOU ARE NEAR AT LEAST THREE MORE."
e2e_send x y
e2e_wait_for "HORIZONAL? (A-Z)"
e2e_expect_row 0 "             A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"
e2e_expect_row 20 "             / / / / / / / / / / / / / / / / / / / / / / / / / /  0"
e2e_expect_row 22 "FIND 54 HIDING QUAIL HORIZONAL? (A-Z)"

# A miss on A3 erases its mark; a find on a1 shows a "V".
e2e_type "a3"
e2e_type "a1"
e2e_wait_for "FIND 53 HIDING QUAIL"
e2e_expect_row 2 "             V / / / / / / / / / / / / / / / / / / / / / / / / /  1"
e2e_expect_row 6 "               / / / / / / / / / / / / / / / / / / / / / / / / /  3"
e2e_type "A1"
e2e_wait_for "YOU LOOKED THERE ALREADY"
# The rest typed ahead seven spots at a time, within the keyboard queue.
rest=${QUAIL#A1} left=53
while [ -n "$rest" ]; do
  lot=${rest:0:14} rest=${rest:14}
  left=$((left - ${#lot} / 2))
  e2e_type "$lot"
  [ "$left" -eq 0 ] || e2e_wait_for "FIND $left HIDING QUAIL" 20
done
e2e_wait_for "YOU FOUND THEM ALL IN 56 TRIES" 30
e2e_expect_row 22 "FIND 0 HIDING QUAIL YOU FOUND THEM ALL IN 56 TRIES"
bells=$(e2e_bells)
[ "$bells" -eq 54 ] || e2e_fail "expected 54 bells, heard $bells"
e2e_wait_for "DO YOU WANT TO PLAY AGAIN?"
e2e_send n
e2e_wait_for "KALVENTORIUMSPLENDAX"
e2e_send 0
e2e_expect_exit 0
e2e_done
