# Every signal whose default action ends the process, sent from outside
# while the program waits at the menu: the terminal's modes come back
# exactly as they were and the program ends by that signal (status 128+n).
# SIGINT is the signal, not the Ctrl+C key; the crash signals are sent too,
# with core dumps off. SIGTERM, SIGHUP and SIGQUIT are in signals_test.sh.
source "$(dirname "$0")/lib.sh"

E2E_BEFORE="ulimit -c 0;"
rtmin=$(kill -l RTMIN)
rtmax=$(kill -l RTMAX)
for signal in INT SEGV ABRT FPE BUS ILL USR1 USR2 ALRM PIPE VTALRM PROF XCPU XFSZ SYS TRAP PWR STKFLT \
  RTMIN "$((rtmin + 5))" "$((rtmax - 1))" RTMAX; do
  case $signal in
    *[!0-9]*) number=$(kill -l "$signal") ;;
    *) number=$signal ;;
  esac
  e2e_start
  kill "-$number" "$(program_pid)"
  e2e_expect_exit $((128 + number)) "signal $signal ($number)"
  e2e_stop
done
e2e_done
