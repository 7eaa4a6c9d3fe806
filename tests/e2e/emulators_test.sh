# The line editor's keys pressed in real terminal emulators, rxvt-unicode
# and st, each under an X server of its own (Xvfb) and its own TERM, with
# xdotool pressing the keys: first what each sends for them is recorded
# and must be what emulator_keys.sh says it sends (which
# emulator_keys_test.sh types into tmux); then the same edits of a guess
# give the entries they give in tmux. rxvt-unicode is read back through a
# Perl extension of its own that writes its rows and cursor to a file; st by
# its print-screen key, which writes its rows to its output file.
#
# Without Xvfb, xdotool or an emulator the test is skipped (status 77) or,
# in CI (CI=true), where .ci/run installs them, fails.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/emulator_keys.sh"

missing() {  # $1 the command, $2 its Debian package
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 not found: .ci/run installs the Debian package $2" >&2
    exit 1
  fi
  echo "SKIP: $1 not found: install the Debian package $2 to run this test" >&2
  exit 77
}
command -v Xvfb >/dev/null || missing Xvfb xvfb
command -v xdotool >/dev/null || missing xdotool xdotool
command -v urxvt >/dev/null || missing urxvt rxvt-unicode
command -v stterm >/dev/null || missing stterm stterm

X_PID=
EMULATOR_PID=
stop_emulator() {
  [ -n "$EMULATOR_PID" ] && kill "$EMULATOR_PID" 2>/dev/null && wait "$EMULATOR_PID" 2>/dev/null
  EMULATOR_PID=
}
stop_all() {
  stop_emulator
  [ -n "$X_PID" ] && kill "$X_PID" 2>/dev/null && wait "$X_PID" 2>/dev/null
  e2e_cleanup
}
trap stop_all EXIT

# An X server of the test's own, on the first free display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
X_PID=$!
for _ in $(seq 100); do [ -s "$E2E_DIR/display" ] && break; sleep 0.1; done
[ -s "$E2E_DIR/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(cat "$E2E_DIR/display")"
unset WAYLAND_DISPLAY

CLASS="kal-e2e-$$"
FONT="DejaVu Sans Mono"

# rxvt-unicode's extension: after each refresh, "column row" of the cursor
# and then its rows, one a line, into $KAL_SCREEN_FILE.
mkdir -p "$E2E_DIR/urxvt"
cat > "$E2E_DIR/urxvt/kal-screen" <<'PERL'
sub on_refresh_end {
  my ($self) = @_;
  my $file = $ENV{KAL_SCREEN_FILE} or return ();
  my ($row, $column) = $self->screen_cur;
  open my $out, '>:utf8', "$file.new" or return ();
  print $out "$column $row\n";
  print $out $self->ROW_t($_), "\n" for 0 .. $self->nrow - 1;
  close $out;
  rename "$file.new", $file;
  ();
}
PERL

# Starts emulator $1 (urxvt or st) at 80 x 25 running the shell command $2,
# and gives it the keyboard's focus.
start_emulator() {
  rm -f "$E2E_DIR/screen" "$E2E_DIR/st.io"
  case $1 in
    urxvt)
      KAL_SCREEN_FILE="$E2E_DIR/screen" urxvt -perl-lib "$E2E_DIR/urxvt" -pe kal-screen -name "$CLASS" \
        -geometry 80x25 -tn rxvt-unicode-256color -fn "xft:$FONT:pixelsize=14" -e sh -c "$2" \
        2>"$E2E_DIR/emulator.log" &
      ;;
    st)
      : > "$E2E_DIR/st.io"
      stterm -n "$CLASS" -g 80x25 -f "$FONT:pixelsize=14" -o "$E2E_DIR/st.io" -e sh -c "$2" \
        2>"$E2E_DIR/emulator.log" &
      ;;
  esac
  EMULATOR_PID=$!
  local window
  window=$(timeout 20 xdotool search --sync --classname "$CLASS" | head -n 1)
  if [ -z "$window" ]; then
    echo "FAIL: $1 opened no window: $(cat "$E2E_DIR/emulator.log")" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"
  # st writes all its output to its output file too until its printer is
  # toggled off (Ctrl+Print); from then on the file takes only its
  # print-screen dumps.
  if [ "$1" = st ]; then xdotool key ctrl+Print; fi
}

# The emulator's rows now, one a line, trailing blanks stripped; for
# rxvt-unicode the cursor's "column row" first.
read_screen() {
  case $EMULATOR in
    urxvt) sed 's/ *$//' "$E2E_DIR/screen" 2>/dev/null ;;
    st)
      local lines
      lines=$(wc -l < "$E2E_DIR/st.io")
      xdotool key shift+Print
      for _ in $(seq 100); do
        [ "$(wc -l < "$E2E_DIR/st.io")" -ge $((lines + 25)) ] && break
        sleep 0.02
      done
      echo "? ?"  # st's dump shows no cursor
      tail -n 25 "$E2E_DIR/st.io" | sed 's/ *$//'
      ;;
  esac
}

# Waits up to 10 s for the screen to show text $1.
wait_for() {
  for _ in $(seq 100); do
    read_screen | tail -n +2 | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: $EMULATOR: timed out waiting for: $1" >&2
  read_screen >&2
  E2E_FAILED=1
  return 1
}

# The keys by xdotool's names.
declare -A xkeys=([Left]=Left [Right]=Right [Home]=Home [End]=End [Insert]=Insert [Delete]=Delete
  [C-Left]=ctrl+Left [C-Right]=ctrl+Right [C-End]=ctrl+End [BSpace]=BackSpace)
press() {
  local key
  for key in "$@"; do xdotool key "${xkeys[$key]}"; sleep 0.05; done
}
type_text() { xdotool type --delay 30 "$1"; }

# The guess's row, and in rxvt-unicode the cursor, once they settle: a key
# pressed may take a moment to come back on the screen.
expect_entry() {
  local screen row cursor
  for _ in $(seq 50); do
    screen=$(read_screen)
    row=$(sed -n 13p <<<"$screen")
    cursor=$(head -n 1 <<<"$screen")
    [ "$row" = "  ? $1" ] && { [ "$EMULATOR" != urxvt ] || [ "$cursor" = "$2 11" ]; } && return 0
    sleep 0.1
  done
  echo "FAIL: $EMULATOR: expected [  ? $1] with the cursor at column $2, got [$row] and $cursor" >&2
  E2E_FAILED=1
}

for EMULATOR in urxvt st; do
  case $EMULATOR in
    urxvt) name=rxvt-unicode term=rxvt-unicode-256color ;;
    st) name=st term=st-256color ;;
  esac

  # What the emulator sends: each key's bytes, read raw one by one.
  start_emulator "$EMULATOR" "stty raw -echo; echo ready; exec dd bs=1 of='$E2E_DIR/bytes' 2>/dev/null"
  wait_for ready
  for _ in $(seq 50); do [ -e "$E2E_DIR/bytes" ] && break; sleep 0.1; done
  read -r _ _ codes <<<"$(emulator_line "$name")"
  read -ra codes <<<"$codes"
  for i in "${!key_names[@]}"; do
    sleep 0.1
    before=$(stat -c %s "$E2E_DIR/bytes")
    press "${key_names[$i]}"
    sent=
    for _ in $(seq 20); do
      sleep 0.05
      sent=$(tail -c +$((before + 1)) "$E2E_DIR/bytes" | od -An -tx1 -v | tr -s ' \n' '..' | sed 's/^\.//; s/\.$//')
      [ "$sent" = "${codes[$i]}" ] && break
    done
    echo "$name: ${key_names[$i]} sends $sent"
    [ "$sent" = "${codes[$i]}" ] || { echo "FAIL: $name: ${key_names[$i]} sent $sent, expected ${codes[$i]}" >&2; E2E_FAILED=1; }
  done
  stop_emulator

  # The guess edited with those keys.
  start_emulator "$EMULATOR" "TERM=$term '$E2E_PROGRAM'; echo \"exit status \$?\"; exec sleep 3600"
  wait_for KALVENTORIUMSPLENDAX
  xdotool key 1
  wait_for "ENTER YOUR FIRST GUESS (1 - 10)." && {
    sleep 0.2
    edit_the_guess
    xdotool key ctrl+c
    wait_for "exit status 130"
  }
  stop_emulator
done
e2e_done
