# Whatever wakes the program at a key wait (a resize, a signal it ignores,
# being stopped and continued, keys it does not take), it goes back to
# sleep: over a few seconds its CPU time stays near zero. The bound of 10 %
# of a core tells sleeping from spinning on any machine; it is no speed
# figure.
source "$(dirname "$0")/lib.sh"

ticks_per_second=$(getconf CLK_TCK)
seconds=3

e2e_start
e2e_send 3
e2e_wait_for "ARE YOU READY TO BEGIN GAME?"
pid=$(program_pid)
for wake in resize WINCH CONT STOP-CONT keys; do
  case $wake in
    resize)
      e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
      sleep 0.2
      e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25 ;;
    STOP-CONT) kill -STOP "$pid"; sleep 0.2; kill -CONT "$pid" ;;
    keys) e2e_send x 7 Left ;;
    *) kill -s "$wake" "$pid" ;;
  esac
  sleep 0.3
  before=$(e2e_cpu_ticks "$pid")
  sleep "$seconds"
  used=$(($(e2e_cpu_ticks "$pid") - before))
  [ "$used" -le $((ticks_per_second * seconds / 10)) ] ||
    e2e_fail "after $wake: $used ticks of CPU in ${seconds}s at a key wait"
done
e2e_expect_row 20 "                       ARE YOU READY TO BEGIN GAME?"
e2e_send C-c
e2e_expect_exit 130
e2e_done
