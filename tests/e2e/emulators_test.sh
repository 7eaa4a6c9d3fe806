# The line editor's keys pressed in real terminal emulators (xterm, VTE,
# kitty, Alacritty, mlterm, rxvt-unicode and st), each under an X server of
# its own (Xvfb) and its own TERM, with xdotool pressing the keys. First
# what each sends for them is recorded and must be what emulator_keys.sh
# says it sends, the bytes emulator_keys_test.sh types into tmux under the
# same TERM; then, in each emulator whose screen can be read back, the same
# edits of a guess give the entries they give in tmux. rxvt-unicode is read
# through a Perl extension of the test's own, which writes its rows and
# cursor to a file; kitty by its remote control (get-text, with the
# cursor); VTE by a small GTK program (vte_screen.py); xterm and st by
# their print-screen keys. Alacritty and mlterm offer no text of their
# screens: their bytes are checked alone.
#
# Without Xvfb or xdotool the test is skipped (status 77), and so is each
# emulator that is missing; in CI (CI=true), where .ci/run installs them
# all, either is a failure.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/emulator_keys.sh"

# A tool or an emulator that is not there: $1 the command, $2 its Debian
# package. Fatal in CI; elsewhere $3 says what is skipped.
missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 not found: .ci/run installs the Debian package $2" >&2
    exit 1
  fi
  echo "SKIP${3:+ $3}: $1 not found: install the Debian package $2 to run it" >&2
  [ -n "${3:-}" ] || exit 77
}
command -v Xvfb >/dev/null || missing Xvfb xvfb
command -v xdotool >/dev/null || missing xdotool xdotool

# The Python that has VTE's bindings: Debian's own, wherever another one
# comes first on the PATH.
PYTHON=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import gi; gi.require_version("Vte", "2.91"); gi.require_version("Gtk", "3.0")' 2>/dev/null; then
    PYTHON=$candidate
    break
  fi
done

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
SCREEN="$E2E_DIR/screen"
KITTY_SOCKET="$E2E_DIR/kitty.socket"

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

# The emulators by name (as in emulator_keys.sh), each with its command
# and Debian package.
declare -A commands=([xterm]=xterm [VTE]=vte [kitty]=kitty [Alacritty]=alacritty [mlterm]=mlterm
  [rxvt-unicode]=urxvt [st]=stterm)
declare -A packages=([xterm]=xterm [VTE]="gir1.2-vte-2.91 and python3-gi" [kitty]=kitty [Alacritty]=alacritty
  [mlterm]=mlterm [rxvt-unicode]=rxvt-unicode [st]=stterm)

# Starts emulator $EMULATOR at 80 x 25 running the shell command $1, and
# gives it the keyboard's focus.
start_emulator() {
  rm -f "$SCREEN" "$KITTY_SOCKET"
  local log="$E2E_DIR/emulator.log"
  case $EMULATOR in
    xterm)
      # Shift+Print prints the screen's text, each time to a new file.
      xterm -name "$CLASS" -geometry 80x25 -fa "$FONT" -fs 10 \
        -xrm "XTerm*printerCommand: cat > '$SCREEN.new' && mv '$SCREEN.new' '$SCREEN'" \
        -xrm 'XTerm*printerAutoClose: true' -xrm 'XTerm*printAttributes: 0' \
        -xrm 'XTerm*VT100.translations: #override Shift<Key>Print: print()' -e sh -c "$1" 2>"$log" &
      ;;
    VTE) "$PYTHON" "$E2E_LIB/vte_screen.py" "$SCREEN" "$CLASS" sh -c "$1" 2>"$log" & ;;
    kitty)
      kitty --config NONE --class "$CLASS" --name "$CLASS" -o allow_remote_control=yes --listen-on "unix:$KITTY_SOCKET" \
        -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no \
        -o "font_family=$FONT" sh -c "$1" 2>"$log" &
      ;;
    Alacritty)
      alacritty --class "$CLASS,$CLASS" -o window.dimensions.columns=80 -o window.dimensions.lines=25 \
        -e sh -c "$1" 2>"$log" &
      ;;
    mlterm) mlterm -N "$CLASS" -g 80x25 -e sh -c "$1" 2>"$log" & ;;
    rxvt-unicode)
      KAL_SCREEN_FILE="$SCREEN" urxvt -perl-lib "$E2E_DIR/urxvt" -pe kal-screen -name "$CLASS" \
        -geometry 80x25 -tn rxvt-unicode-256color -fn "xft:$FONT:pixelsize=14" -e sh -c "$1" 2>"$log" &
      ;;
    st)
      # st writes all its output to its output file too until its printer
      # is toggled off (Ctrl+Print, below); from then on the file takes only
      # its print-screen dumps (Shift+Print).
      : > "$SCREEN"
      stterm -n "$CLASS" -g 80x25 -f "$FONT:pixelsize=14" -o "$SCREEN" -e sh -c "$1" 2>"$log" &
      ;;
  esac
  EMULATOR_PID=$!
  local window
  # mlterm names its class, the others their instance, after the option.
  window=$(timeout 60 xdotool search --sync --class --classname "$CLASS" | head -n 1)
  if [ -z "$window" ]; then
    echo "FAIL: $EMULATOR opened no window ($(kill -0 "$EMULATOR_PID" 2>/dev/null && echo still running || echo ended)): $(head -c 2000 "$log")" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"
  if [ "$EMULATOR" = st ]; then xdotool key ctrl+Print; fi
}

# Whether the emulator's screen can be read back.
readable() { case $EMULATOR in Alacritty | mlterm) return 1 ;; esac; }

# The emulator's cursor ("column row", 0-based, or "? ?" where the way of
# reading gives none), then its rows, one a line, trailing blanks stripped.
read_screen() {
  case $EMULATOR in
    rxvt-unicode | VTE) sed 's/ *$//' "$SCREEN" 2>/dev/null ;;
    kitty)
      # The text ends with the cursor's place as ESC [ row ; column H.
      local text cursor
      text=$(kitty @ --to "unix:$KITTY_SOCKET" get-text --add-cursor 2>/dev/null) || return 0
      cursor=$(printf '%s' "$text" | tail -n 1 | sed -n 's/.*\x1b\[\([0-9]*\);\([0-9]*\)H.*/\2 \1/p')
      [ -n "$cursor" ] && echo "$((${cursor% *} - 1)) $((${cursor#* } - 1))"
      printf '%s\n' "$text" | sed '$d' | sed 's/ *$//'
      printf '%s\n' "$text" | tail -n 1 | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/ *$//'
      ;;
    xterm)
      rm -f "$SCREEN"
      xdotool key shift+Print
      for _ in $(seq 100); do [ -e "$SCREEN" ] && break; sleep 0.02; done
      echo "? ?"
      sed 's/ *$//' "$SCREEN" 2>/dev/null
      ;;
    st)
      local lines
      lines=$(wc -l < "$SCREEN")
      xdotool key shift+Print
      for _ in $(seq 100); do
        [ "$(wc -l < "$SCREEN")" -ge $((lines + 25)) ] && break
        sleep 0.02
      done
      echo "? ?"
      tail -n 25 "$SCREEN" | sed 's/ *$//'
      ;;
  esac
}

# Waits up to 20 s for the screen to show text $1.
wait_for() {
  for _ in $(seq 200); do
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
  [C-Left]=ctrl+Left [C-Right]=ctrl+Right [C-End]=ctrl+End [BSpace]=BackSpace [Escape]=Escape [Tab]=Tab
  [Up]=Up [Down]=Down)
press() {
  local key
  for key in "$@"; do xdotool key "${xkeys[$key]}"; sleep 0.05; done
}
type_text() { xdotool type --delay 30 "$1"; }

# The guess's row, and the cursor where the emulator tells it, once they
# settle: a key pressed may take a moment to come back on the screen.
expect_entry() {
  local screen row cursor expected
  expected=$(sed 's/ *$//' <<<"  ? $1")
  for _ in $(seq 50); do
    screen=$(read_screen)
    row=$(sed -n 13p <<<"$screen")
    cursor=$(head -n 1 <<<"$screen")
    [ "$row" = "$expected" ] && { [ "$cursor" = "? ?" ] || [ "$cursor" = "$2 11" ]; } && return 0
    sleep 0.1
  done
  echo "FAIL: $EMULATOR: expected [$expected] with the cursor at column $2, got [$row] and $cursor" >&2
  E2E_FAILED=1
}

tested=0
for EMULATOR in xterm VTE kitty Alacritty mlterm rxvt-unicode st; do
  if [ "$EMULATOR" = VTE ]; then
    [ -n "$PYTHON" ] || { missing "VTE for Python" "${packages[VTE]}" "$EMULATOR"; continue; }
  elif ! command -v "${commands[$EMULATOR]}" >/dev/null; then
    missing "${commands[$EMULATOR]}" "${packages[$EMULATOR]}" "$EMULATOR"
    continue
  fi
  tested=$((tested + 1))
  read -r _ term codes <<<"$(emulator_line "$EMULATOR")"
  read -ra codes <<<"$codes"

  # What the emulator sends: each key's bytes, read raw one by one.
  bytes="$E2E_DIR/bytes"
  rm -f "$bytes"
  start_emulator "stty raw -echo; exec dd bs=1 of='$bytes' 2>/dev/null"
  for _ in $(seq 100); do [ -e "$bytes" ] && break; sleep 0.1; done
  sleep 0.3
  for i in "${!key_names[@]}"; do
    before=$(stat -c %s "$bytes")
    press "${key_names[$i]}"
    sent=
    for _ in $(seq 40); do
      sleep 0.05
      sent=$(tail -c +$((before + 1)) "$bytes" | od -An -tx1 -v | tr -s ' \n' '..' | sed 's/^\.//; s/\.$//')
      [ "$sent" = "${codes[$i]}" ] && break
    done
    echo "$EMULATOR: ${key_names[$i]} sends $sent"
    [ "$sent" = "${codes[$i]}" ] || { echo "FAIL: $EMULATOR: ${key_names[$i]} sent $sent, expected ${codes[$i]}" >&2; E2E_FAILED=1; }
  done
  stop_emulator
  readable || continue

  # The guess edited with those keys.
  start_emulator "TERM=$term '$E2E_PROGRAM'; echo \"exit status \$?\"; exec sleep 3600"
  wait_for KALVENTORIUMSPLENDAX && {
    xdotool key 1
    wait_for "ENTER YOUR FIRST GUESS (1 - 10)." && {
      sleep 0.2
      edit_the_guess
      xdotool key ctrl+c
      wait_for "exit status 130"
    }
  }
  stop_emulator
done
[ "$tested" -gt 0 ] || exit 77
e2e_done
