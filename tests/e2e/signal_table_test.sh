# The signal table, from the list the program derives (signal_list, one
# "NUMBER ACTION" a line) and against the system's own: each signal of
# `kill -l` is sent to a child `sleep` with every signal at its default,
# and the way that child ends says whether the signal's default ends a
# process. The list must agree: every such signal restores the terminal
# ("restore", or "watchdog", which acts as restore when sent from outside)
# or asks for a tidy end ("end"); no other signal does either. Then each of
# them is sent from outside while the program waits at the menu: the
# terminal's modes come back exactly as they were, the alternate screen is
# left (but for SIGHUP), and the program dies of that signal (or, for "end", exits with
# 128 + its number). Crash signals are sent too, with core dumps off. The
# signals the program ignores leave it running.
source "$(dirname "$0")/lib.sh"

[ -x "$E2E_SIGNAL_LIST" ] || { echo "usage: $0 PROGRAM SIGNAL-LIST" >&2; exit 2; }
"$E2E_SIGNAL_LIST" > "$E2E_DIR/list" || e2e_fail "signal_list failed"
rtmin=$(kill -l RTMIN)
rtmax=$(kill -l RTMAX)
signals=$(seq 1 31; seq "$rtmin" "$rtmax")

# The system's own: for each signal, "NUMBER ends" when a child with every
# signal at its default dies of it, "NUMBER stays" otherwise (it is ignored,
# continues or stops the child).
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
    POSIX::sigaction($_, POSIX::SigAction->new('DEFAULT')) for 1 .. $highest;
    POSIX::sigprocmask(SIG_SETMASK, POSIX::SigSet->new);
    exec 'sleep', '30' or die "sleep: $!";  # closes $set, which is close-on-exec
  }
  close $set;
  my $nothing = <$ready>;  # the end of the pipe: the child is sleep now
  $child{$pid} = $signal;
}
kill $child{$_}, $_ for keys %child;
# Two seconds for the children to die, however loaded the machine.
my %ended;
for (1 .. 40) {
  for my $pid (grep { !exists $ended{$_} } keys %child) {
    $ended{$pid} = WIFSIGNALED($?) && WTERMSIG($?) == $child{$pid} if waitpid($pid, WNOHANG) == $pid;
  }
  select(undef, undef, undef, 0.05);
}
for my $pid (sort { $child{$a} <=> $child{$b} } keys %child) {
  print "$child{$pid} ", $ended{$pid} ? "ends" : "stays", "\n";
  next if exists $ended{$pid};
  kill 'KILL', $pid;
  waitpid($pid, 0);
}
EOF_PERL

# The two lists side by side.
ending=()
ignored=()
for signal in $signals; do
  action=$(awk -v n="$signal" '$1 == n { print $2 }' "$E2E_DIR/list")
  default=$(awk -v n="$signal" '$1 == n { print $2 }' "$E2E_DIR/system")
  name="$(kill -l "$signal") ($signal)"
  case $default/$action in
    ends/restore | ends/watchdog | ends/end) ending+=("$signal:$action") ;;
    ends/uncatchable | stays/uncatchable | stays/suspend | stays/continue | stays/resize | stays/stop) ;;
    stays/ignore) ignored+=("$signal") ;;
    *) e2e_fail "$name: its default $default a process, yet the program's list says [$action]" ;;
  esac
done
listed=$(awk 'END { print $1 }' "$E2E_DIR/list")
[ "$listed" = "$rtmax" ] || e2e_fail "the list ends at signal $listed, the system's last is $rtmax"
awk -v n="$(kill -l IO)" '$1 == n && $2 == "restore" { found = 1 } END { exit !found }' "$E2E_DIR/list" ||
  e2e_fail "SIGIO does not restore the terminal"
echo "${#ending[@]} signals end the program, ${#ignored[@]} leave it running"

E2E_BEFORE="ulimit -c 0; perl '$E2E_LIB/exec_with.pl' --report '$E2E_DIR/ended' env"
for entry in "${ending[@]}"; do
  signal=${entry%:*} action=${entry#*:}
  name="$(kill -l "$signal") ($signal, $action)"
  rm -f "$E2E_DIR/ended"
  e2e_start || { e2e_stop; continue; }
  kill "-$signal" "$(program_pid)"
  e2e_expect_exit $((128 + signal)) "$name"
  if [ "$action" = end ]; then expected="exit $((128 + signal))"; else expected="signal $signal"; fi
  [ "$(cat "$E2E_DIR/ended" 2>/dev/null)" = "$expected" ] ||
    e2e_fail "$name: the program ended by [$(cat "$E2E_DIR/ended" 2>/dev/null)], expected [$expected]"
  # SIGHUP says the terminal has gone: nothing more is written to it.
  [ "$signal" = "$(kill -l HUP)" ] || [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}')" = 0 ] ||
    e2e_fail "$name: the alternate screen is still on"
  e2e_stop
done

E2E_BEFORE="" e2e_start
pid=$(program_pid)
for signal in "${ignored[@]}"; do kill "-$signal" "$pid"; done
sleep 0.3
e2e_has_ended "$pid" && e2e_fail "the signals the program ignores (${ignored[*]}) ended it"
e2e_expect_row 8 "        1  NOAH'S ARK                         6  DANIEL AND THE LIONS"
e2e_send C-c
e2e_expect_exit 130 "Ctrl+C after the ignored signals"
e2e_done
