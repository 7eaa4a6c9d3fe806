# Helpers for end-to-end tests: the built program in a private tmux server
# at 80 x 25, keys typed with send-keys, the screen read with capture-pane.
# Usage in a test: source lib.sh; e2e_start [TERM]; e2e_send 1; e2e_wait_for "TEXT"; ...
set -u

E2E_PROGRAM=${1:?usage: $0 PATH-TO-PROGRAM [PATH-TO-SIGNAL-LIST]}
# What the program does with each signal, one "NUMBER ACTION" a line.
E2E_SIGNAL_LIST=${2:-}
# A terminal that reads slowly (slow_terminal.cpp).
E2E_SLOW_TERMINAL=${3:-}
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SOCKET="kal-e2e-$$-$RANDOM"
E2E_SESSION=game
E2E_DIR=$(mktemp -d)
E2E_FAILED=0

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_stop
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# Starts the program in a shell inside an 80 x 25 pane, under TERM ($1,
# default tmux-256color). The shell records `stty -g` before and after, and
# the program's exit status, then waits so the pane stays readable. Shell
# commands in E2E_BEFORE run just before the program (a trap, a ulimit, or
# a command that runs it: "prlimit ... env"), those in E2E_AFTER just after.
e2e_start() {
  local term=${1:-tmux-256color}
  E2E_SOCKET="kal-e2e-$$-$RANDOM"
  rm -f "$E2E_DIR"/stty.* "$E2E_DIR/status" "$E2E_DIR/output"
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "stty -g > '$E2E_DIR/stty.before'; ${E2E_BEFORE:-} TERM=$term '$E2E_PROGRAM'; echo \$? > '$E2E_DIR/status'; ${E2E_AFTER:-} stty -g > '$E2E_DIR/stty.after'; exec sleep 3600"
  e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
  e2e_tmux pipe-pane -o -t "$E2E_SESSION" "cat >> '$E2E_DIR/output'"
  e2e_wait_for "KALVENTORIUMSPLENDAX"
}

# Ends the program's terminal and its tmux server, socket and all.
e2e_stop() {
  e2e_tmux kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
}

# The program's process id: a child of the pane's shell, or of a command
# that runs it (exec_with.pl --report), and no other process that merely
# names it, such as a job of that shell.
program_pid() {
  local shell
  shell=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
  pgrep -P "$(pgrep -P "$shell" | tr '\n' ,)$shell" -xf "$E2E_PROGRAM"
}

# Stops output on the pane's terminal (off), as Ctrl+S does with ixon on,
# or lets it go again (on): a write then waits, or finds no room at all.
e2e_output_flow() {
  perl -MPOSIX -e 'sysopen(my $tty, $ARGV[0], O_RDWR | O_NOCTTY) or die "$ARGV[0]: $!";
    POSIX::tcflow(fileno($tty), $ARGV[1] eq "off" ? TCOOFF : TCOON) or die "tcflow: $!"' \
    "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_tty}')" "$1"
}

# The pane's 25 rows as text.
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
# Row N (0-based) of the pane.
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }
# "column row" of the cursor, 0-based.
e2e_cursor() { e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}'; }

# Types keys as tmux names them (1, y, Enter, Left, C-c, ...), one call each
# so that a lone Escape stays a lone Escape.
e2e_send() {
  local key
  for key in "$@"; do
    e2e_tmux send-keys -t "$E2E_SESSION" "$key"
    sleep 0.05
  done
}
# Types a literal string in one call.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; sleep 0.05; }
# Types a literal string of plain characters far ahead of the program, as
# a player would who keeps within the keyboard queue's 15 keys: ten at a
# time, each lot after the program has had a moment to take the last. For
# a prompt that takes keys as they come, such as the line editor.
e2e_type_paced() {
  local text=$1
  while [ -n "$text" ]; do
    e2e_tmux send-keys -t "$E2E_SESSION" -l "${text:0:10}"
    text=${text:10}
    sleep 0.1
  done
}

# Waits up to $2 seconds (default 10) until the screen shows the text.
e2e_wait_for() {
  local text=$1 limit=${2:-10} waited=0
  while ! e2e_screen | grep -qF -- "$text"; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge $((limit * 10)) ]; then
      e2e_fail "timed out waiting for: $text"
      return 1
    fi
  done
}

# Waits until the program has exited; prints its exit status.
e2e_wait_exit() {
  local waited=0
  while [ ! -s "$E2E_DIR/stty.after" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge 100 ]; then
      e2e_fail "program did not exit"
      return 1
    fi
  done
  cat "$E2E_DIR/status"
}

# Milliseconds on the wall clock.
e2e_now_ms() { local now=${EPOCHREALTIME/[.,]/}; echo $((now / 1000)); }

# True once process $1 has ended: gone, or a zombie its parent has yet to
# reap. A loaded machine can leave the zombie there for a second or more,
# and all that while its PID still answers kill -0.
e2e_has_ended() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  case ${stat%% *} in Z | X | "") return 0 ;; esac
  return 1
}

# Waits up to $2 seconds for process $1 to end; $3 names the case. Sets
# E2E_ENDED_MS to the time it took from $4 (a time of e2e_now_ms, by
# default the call).
e2e_expect_gone() {
  local pid=$1 limit=$2 since=${4:-$(e2e_now_ms)}
  while ! e2e_has_ended "$pid"; do
    if [ $(($(e2e_now_ms) - since)) -ge $((limit * 1000)) ]; then
      e2e_fail "${3:+$3: }the program still runs after ${limit}s"
      kill -KILL "$pid" 2>/dev/null
      return 1
    fi
    sleep 0.01
  done
  E2E_ENDED_MS=$(($(e2e_now_ms) - since))
}

# CPU time of process $1 so far, in clock ticks (0 once it is reaped).
e2e_cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Waits for the program's end and checks its exit status ($1) and that the
# terminal's modes are as they were; $2 names the case in a failure.
e2e_expect_exit() {
  local expected=$1 what=${2:-} status
  status=$(e2e_wait_exit)
  [ "$status" = "$expected" ] || e2e_fail "${what:+$what: }exit status $status, expected $expected"
  e2e_expect_stty_restored
}

# The terminal's modes must be exactly as they were before the program.
e2e_expect_stty_restored() {
  if ! cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"; then
    e2e_fail "terminal modes not restored: $(cat "$E2E_DIR/stty.before") vs $(cat "$E2E_DIR/stty.after")"
  fi
}

# Makes the terminfo entry $1 in E2E_TERMINFO (run the program with
# TERMINFO=$E2E_TERMINFO to find it): tmux-256color's, with the sed
# expressions that follow applied to its source. Prints the entry as
# infocmp reads it back, for the test to check that its edits took.
E2E_TERMINFO="$E2E_DIR/terminfo"
e2e_make_entry() {
  local name=$1 edit edits=()
  shift
  for edit in "$@"; do edits+=(-e "$edit"); done
  infocmp -x tmux-256color | sed -e '/^#/d' -e "s/^tmux-256color|[^,]*,/$name|made for a test,/" "${edits[@]}" \
    > "$E2E_DIR/$name.src"
  tic -x -o "$E2E_TERMINFO" "$E2E_DIR/$name.src" && TERMINFO=$E2E_TERMINFO infocmp -x "$name"
}

# Bells the program has rung so far.
e2e_bells() { tr -cd '\a' < "$E2E_DIR/output" 2>/dev/null | wc -c; }

# Row N as expected, trailing blanks aside (a terminal does not keep them).
e2e_expect_row() {
  local row=$1 expected actual
  expected=$(printf '%s' "$2" | sed 's/ *$//')
  actual=$(e2e_row "$row" | sed 's/ *$//')
  if [ "$actual" != "$expected" ]; then
    e2e_fail "row $row: expected [$expected] got [$actual]"
  fi
}

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2
  E2E_FAILED=1
}

# Ends the test with its verdict.
e2e_done() {
  if [ "$E2E_FAILED" -ne 0 ]; then exit 1; fi
  echo "ok"
  exit 0
}
