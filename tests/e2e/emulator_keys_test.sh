# The line editor's keys as each common terminal emulator sends them, byte
# for byte, with the keypad in the numeric mode the program keeps, under
# that emulator's own TERM: the same edits give the same entry and cursor
# in every one. The bytes are typed into tmux as they are (send-keys -H),
# so tmux's own key names play no part.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/emulator_keys.sh"

declare -A bytes

type_text() { e2e_type "$1"; }

# Types the named keys, each as the emulator's bytes in one read.
press() {
  local key
  for key in "$@"; do
    # shellcheck disable=SC2086
    e2e_tmux send-keys -t "$E2E_SESSION" -H ${bytes[$key]//./ }
    sleep 0.05
  done
}

expect_entry() {  # the row of the question and where the cursor stands
  e2e_expect_row 11 "  ? $1"
  local cursor
  cursor=$(e2e_cursor)
  [ "$cursor" = "$2 11" ] || e2e_fail "$name, after [$1]: cursor at $cursor, expected column $2"
}

for line in "${emulators[@]}"; do
  read -r name term codes <<<"$line"
  read -ra codes <<<"$codes"
  for i in "${!key_names[@]}"; do bytes[${key_names[$i]}]=${codes[$i]}; done
  if ! infocmp "$term" >/dev/null 2>&1; then
    # kitty's entry comes in a package of its own (kitty-terminfo).
    if [ "${CI:-}" = true ]; then e2e_fail "$name: no terminfo entry $term"; else echo "skipped $name: no terminfo entry $term"; fi
    continue
  fi
  e2e_start "$term"
  e2e_send 1
  e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)."
  sleep 0.2
  edit_the_guess
  [ "$(e2e_bells)" = 2 ] || e2e_fail "$name: $(e2e_bells) bells where only Up and Down ring"
  e2e_send C-c
  e2e_wait_for "*Break*"
  e2e_expect_exit 130 "Ctrl+C under $name's TERM"
  e2e_stop
done
e2e_done
