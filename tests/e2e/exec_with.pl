# Runs a command in a state an earlier program may have left behind:
#   perl exec_with.pl [--nonblocking] [--block SIGNAL]... [--report FILE] COMMAND [ARGUMENT...]
# --nonblocking sets O_NONBLOCK on the open file of standard output (which
# every process on that terminal shares); --block adds SIGNAL (ALRM, TERM,
# ...) to the signal mask the command inherits. --report runs the command
# as a child and writes how it ended to FILE, "signal N" or "exit N" (a
# shell tells the two apart by neither: both give it status 128 + N), then
# exits with the status a shell would give it.
use strict;
use warnings;
use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
use POSIX qw(SIG_BLOCK WIFSIGNALED WTERMSIG WEXITSTATUS);

my $blocked = POSIX::SigSet->new;
my $report;
while (@ARGV && $ARGV[0] =~ /^--/) {
  my $option = shift @ARGV;
  if ($option eq '--nonblocking') {
    my $flags = fcntl(STDOUT, F_GETFL, 0) or die "F_GETFL: $!";
    fcntl(STDOUT, F_SETFL, $flags | O_NONBLOCK) or die "F_SETFL: $!";
  } elsif ($option eq '--block') {
    my $name = shift @ARGV;
    my $number = eval "POSIX::SIG$name()" or die "no signal SIG$name";
    $blocked->addset($number);
  } elsif ($option eq '--report') {
    $report = shift @ARGV;
  } else {
    die "unknown option $option";
  }
}
POSIX::sigprocmask(SIG_BLOCK, $blocked) or die "sigprocmask: $!";
if (defined $report) {
  my $child = fork // die "fork: $!";
  if ($child != 0) {
    # Keys such as Ctrl+C are the command's, as they would be under a shell.
    $SIG{$_} = 'IGNORE' for qw(INT QUIT TSTP);
    waitpid($child, 0) == $child or die "waitpid: $!";
    my $status = $?;
    open(my $out, '>', $report) or die "$report: $!";
    if (WIFSIGNALED($status)) {
      print $out "signal ", WTERMSIG($status), "\n";
      close $out;
      exit 128 + WTERMSIG($status);
    }
    print $out "exit ", WEXITSTATUS($status), "\n";
    close $out;
    exit WEXITSTATUS($status);
  }
}
exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!";
