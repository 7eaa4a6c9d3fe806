# Suspended in the middle of a game, by Ctrl+Z or by SIGTSTP from outside,
# the program stops with the terminal's modes given back as they were, and
# "fg" brings the game back exactly as it was left, its cursor showing. The program runs as a
# job of a shell with job control: only there can it stop at all (without
# one its process group is orphaned and the kernel drops its stop). The
# shell is not interactive, so it leaves the terminal's modes alone and
# they are seen as the stopped program left them.
source "$(dirname "$0")/lib.sh"

cat > "$E2E_DIR/run.sh" <<EOF
set -m
stty -g > '$E2E_DIR/stty.before'
TERM=tmux-256color '$E2E_PROGRAM'
stty -g > '$E2E_DIR/stty.stopped.1'
fg > /dev/null
stty -g > '$E2E_DIR/stty.stopped.2'
fg > /dev/null
echo \$? > '$E2E_DIR/status'
stty -g > '$E2E_DIR/stty.after'
EOF
e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 "bash '$E2E_DIR/run.sh'; exec sleep 3600"
e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
e2e_wait_for "KALVENTORIUMSPLENDAX"
pid=$(pgrep -f "^$E2E_PROGRAM\$" -P "$(pgrep -f "bash $E2E_DIR/run.sh" | head -n 1)")
e2e_send 3
e2e_wait_for "ARE YOU READY TO BEGIN GAME?"
sleep 0.3
game=$(e2e_screen)
# The program shows the PC's cursor throughout; a terminal that hides it
# would leave the player typing blind.
cursor_shown() { [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ]; }
cursor_shown || e2e_fail "the cursor is hidden in the game"

stop=0
for suspend in C-z TSTP; do
  stop=$((stop + 1))
  if [ "$suspend" = C-z ]; then e2e_send C-z; else kill -s TSTP "$pid"; fi
  for _ in $(seq 50); do [ -s "$E2E_DIR/stty.stopped.$stop" ] && break; sleep 0.1; done
  if [ ! -s "$E2E_DIR/stty.stopped.$stop" ]; then
    e2e_fail "$suspend: the program did not stop"
    break
  fi
  cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.stopped.$stop" ||
    e2e_fail "$suspend: terminal modes not given back while stopped: $(cat "$E2E_DIR/stty.stopped.$stop")"
  # The shell has continued the program at once; it draws the game again.
  e2e_wait_for "ARE YOU READY TO BEGIN GAME?"
  sleep 0.3
  [ "$(e2e_screen)" = "$game" ] || e2e_fail "$suspend: after fg the screen is not the game's as it was left"
  cursor_shown || e2e_fail "$suspend: after fg the cursor is hidden"
done

# The game goes on from where it stopped, and ends as usual.
e2e_send y
e2e_wait_for "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"
e2e_send C-c
e2e_expect_exit 130
e2e_done
