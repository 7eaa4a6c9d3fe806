# Every signal sent from outside by kill while the program waits at the
# menu, each checked against what the system's own default does with it
# and what the manual page says the program does, never against the
# program's own table. The system's default: each signal of `kill -l` is
# sent to a child `sleep` with every signal at its default, and the child
# dies of it ("ends"), stops ("stops") or goes on ("stays"). The manual
# page names the signals the program takes as a request to end, each with
# its exit status ("129 for SIGHUP", ...). So:
#   - a signal the manual names (SIGINT among them, sent, not typed): the
#     program exits with that status, the terminal's modes as they were and
#     its last screen left on the normal screen (after SIGHUP, the terminal
#     gone, nothing more is written: the alternate screen stays);
#   - every other signal whose default ends a process: the program dies of
#     that very signal, the modes restored and the alternate screen left;
#   - a signal whose default stops a process: it stops or goes on, and once
#     continued plays on in its own modes;
#   - a signal whose default leaves a process be: the program plays on.
# The list the program derives (signal_list) is then set beside the system's.
source "$(dirname "$0")/lib.sh"

[ -x "$E2E_SIGNAL_LIST" ] || { echo "usage: $0 PROGRAM SIGNAL-LIST" >&2; exit 2; }
manual="$E2E_LIB/../../doc/kalventoriumsplendax.6"
rtmin=$(kill -l RTMIN)
rtmax=$(kill -l RTMAX)
signals=$(seq 1 31; seq "$rtmin" "$rtmax")

# The system's own: "NUMBER ends", "NUMBER stops" or "NUMBER stays".
perl - "$rtmax" $signals > "$E2E_DIR/system" <<'EOF_PERL'
use strict;
use warnings;
use POSIX qw(:signal_h :sys_wait_h);
my ($highest, @signals) = @ARGV;
my %child;
for my $signal (@signals) {
  pipe(my $ready, my $set) or die "pipe: $!";
  my $pid = fork // die "fork: $!";
  if ($pid == 0) {
    close $ready;
    # A process group of its own, with its parent in another: not orphaned,
    # so that the stop signals stop it.
    POSIX::setpgid(0, 0);
    POSIX::sigaction($_, POSIX::SigAction->new('DEFAULT')) for 1 .. $highest;
    POSIX::sigprocmask(SIG_SETMASK, POSIX::SigSet->new);
    exec 'sleep', '30' or die "sleep: $!";  # closes $set, which is close-on-exec
  }
  close $set;
  my $nothing = <$ready>;  # the end of the pipe: the child is sleep now
  $child{$pid} = $signal;
}
kill $child{$_}, $_ for keys %child;
# Two seconds for the children to die or stop, however loaded the machine.
my %how;
for (1 .. 40) {
  for my $pid (grep { !exists $how{$_} } keys %child) {
    next unless waitpid($pid, WNOHANG | WUNTRACED) == $pid;
    my $status = ${^CHILD_ERROR_NATIVE};
    if (WIFSTOPPED($status)) {
      $how{$pid} = "stops";
      kill 'KILL', $pid;
      waitpid($pid, 0);
    } else {
      $how{$pid} = WIFSIGNALED($status) && WTERMSIG($status) == $child{$pid} ? "ends" : "stays";
    }
  }
  select(undef, undef, undef, 0.05);
}
for my $pid (sort { $child{$a} <=> $child{$b} } keys %child) {
  print "$child{$pid} ", $how{$pid} // "stays", "\n";
  next if exists $how{$pid};
  kill 'KILL', $pid;
  waitpid($pid, 0);
}
EOF_PERL

# The manual's: "NUMBER STATUS" for each "STATUS for SIGNAME" it gives.
tr '\n' ' ' < "$manual" | grep -o '[0-9]\+ for SIG[A-Z0-9]\+' | while read -r status _ name; do
  echo "$(kill -l "${name#SIG}") $status"
done > "$E2E_DIR/manual"
[ "$(wc -l < "$E2E_DIR/manual")" -ge 4 ] || e2e_fail "the manual page names no signals that end the program"
while read -r signal status; do
  [ "$status" = $((128 + signal)) ] || e2e_fail "the manual gives $status for signal $signal"
done < "$E2E_DIR/manual"

default_of() { awk -v n="$1" '$1 == n { print $2 }' "$E2E_DIR/system"; }
documented() { awk -v n="$1" '$1 == n { found = 1 } END { exit !found }' "$E2E_DIR/manual"; }
kill_signal=$(kill -l KILL)

ending=() stopping=() staying=()
for signal in $signals; do
  case $(default_of "$signal") in
    ends) [ "$signal" = "$kill_signal" ] || ending+=("$signal") ;;
    stops) stopping+=("$signal") ;;
    *) staying+=("$signal") ;;
  esac
done
echo "by the system's defaults: ${#ending[@]} signals end a process (SIGKILL aside), ${#stopping[@]} stop it, ${#staying[@]} leave it be"

E2E_BEFORE="ulimit -c 0; perl '$E2E_LIB/exec_with.pl' --report '$E2E_DIR/ended' env"
for signal in "${ending[@]}"; do
  name="SIG$(kill -l "$signal") ($signal)"
  rm -f "$E2E_DIR/ended"
  e2e_start || { e2e_stop; continue; }
  kill "-$signal" "$(program_pid)"
  e2e_expect_exit $((128 + signal)) "$name"
  if documented "$signal"; then expected="exit $((128 + signal))"; else expected="signal $signal"; fi
  [ "$(cat "$E2E_DIR/ended" 2>/dev/null)" = "$expected" ] ||
    e2e_fail "$name: the program ended by [$(cat "$E2E_DIR/ended" 2>/dev/null)], expected [$expected]"
  alternate=$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')
  if [ "$signal" = "$(kill -l HUP)" ]; then
    [ "$alternate" = 1 ] || e2e_fail "$name: the terminal had gone, yet the program left the alternate screen"
  else
    [ "$alternate" = 0 ] || e2e_fail "$name: the alternate screen is still on"
    if documented "$signal"; then
      e2e_screen | grep -qF "KALVENTORIUMSPLENDAX" || e2e_fail "$name: the last screen is not left on the terminal"
    fi
  fi
  e2e_stop
done

# The rest, one after another to the one program, each continued after it.
E2E_BEFORE="" e2e_start
pid=$(program_pid)
tty=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_tty}')
playing=$(stty -F "$tty" -g)
for signal in "${stopping[@]}" "${staying[@]}"; do
  kill "-$signal" "$pid"
  sleep 0.05
  kill -CONT "$pid"
done
sleep 0.5
if e2e_has_ended "$pid"; then
  e2e_fail "the signals that stop or leave a process be (${stopping[*]} ${staying[*]}) ended it"
else
  [ "$(stty -F "$tty" -g)" = "$playing" ] || e2e_fail "after the signals that stop, the terminal's modes are not the program's"
  e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
  e2e_send 1
  e2e_wait_for "ENTER YOUR FIRST GUESS (1 - 10)." 3
fi
e2e_send C-c
e2e_expect_exit 130 "Ctrl+C after the signals that leave the program be"

# The program's own list beside the system's: each signal whose default
# ends a process it restores the terminal for ("restore", or "watchdog",
# which acts as restore when sent from outside) or takes as a request to
# end ("end"), and no other.
"$E2E_SIGNAL_LIST" > "$E2E_DIR/list" || e2e_fail "signal_list failed"
for signal in $signals; do
  action=$(awk -v n="$signal" '$1 == n { print $2 }' "$E2E_DIR/list")
  case $(default_of "$signal")/$action in
    ends/restore | ends/watchdog | ends/end | ends/uncatchable | stops/uncatchable | stops/suspend | stops/stop) ;;
    stays/continue | stays/resize | stays/ignore) ;;
    *) e2e_fail "SIG$(kill -l "$signal") ($signal): its default $(default_of "$signal"), yet the program's list says [$action]" ;;
  esac
  if [ "$action" = end ] && ! documented "$signal"; then e2e_fail "signal $signal ends the program tidily, unlike the manual says"; fi
done
listed=$(awk 'END { print $1 }' "$E2E_DIR/list")
[ "$listed" = "$rtmax" ] || e2e_fail "the list ends at signal $listed, the system's last is $rtmax"
e2e_done
