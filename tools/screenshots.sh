#!/usr/bin/env bash
# Pictures for the README, made from the real program's screen so that they
# stay true: the program runs in a private tmux server at 80 x 25, is played
# to the title screen and to one characteristic screen of each game, and
# each pane is captured as text and rendered to PNG.
#
# Needs the Debian packages tmux, imagemagick (for convert) and
# fonts-dejavu-core (for the DejaVu Sans Mono font).
#
# Usage: tools/screenshots.sh [PROGRAM]
#   PROGRAM defaults to build/kalventoriumsplendax (`make` builds it).
# Writes doc/screenshots/NAME.png; a screen that does not come up is named
# on standard error and the script ends with status 1 after the others.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/kalventoriumsplendax}
out=$root/doc/screenshots
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf

die() {
  echo "screenshots: $*" >&2
  exit 1
}
[ -x "$program" ] || die "no program at $program: run make first, or name it"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
command -v tmux >/dev/null || die "tmux not found: install the Debian package tmux"
convert -version 2>/dev/null | grep -q ImageMagick || die "ImageMagick's convert not found: install the Debian package imagemagick"
[ -f "$font" ] || die "$font not found: install the Debian package fonts-dejavu-core"

socket=
work=$(mktemp -d)
missing=()
trap 'stop; rm -rf "$work"' EXIT
mkdir -p "$out"

tm() { tmux -L "$socket" -f /dev/null "$@"; }

# Ends the tmux server and removes its socket, which tmux leaves behind.
stop() {
  [ -n "$socket" ] || return 0
  local path
  path=$(tm display-message -p '#{socket_path}' 2>/dev/null) || true
  tm kill-server 2>/dev/null || true
  [ -z "$path" ] || rm -f -- "$path"
}

# A fresh program on the title screen, in a tmux server of its own: a new
# server under the name of one still going down could take its place.
start() {
  stop
  socket="kal-shots-$$-$1"
  tm new-session -d -s shot -x 80 -y 25 "TERM=tmux-256color '$program'; sleep 3600"
  tm set-option -t shot status off >/dev/null
  wait_for "KALVENTORIUMSPLENDAX"
}

# Keys as tmux names them, one at a time, so that the program sees them
# as separate presses.
keys() {
  local key
  for key in "$@"; do
    tm send-keys -t shot "$key"
    sleep 0.1
  done
}

# A number typed on the line editor, ended with Enter.
number() {
  tm send-keys -t shot -l "$1"
  sleep 0.1
  tm send-keys -t shot Enter
}

# Waits up to $2 seconds (default 20) until the screen shows the text.
wait_for() {
  local text=$1 limit=${2:-20} waited=0
  local screen
  while screen=$(tm capture-pane -p -t shot 2>/dev/null) && ! grep -qF -- "$text" <<<"$screen"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((limit * 10)) ] || return 1
  done
  [ -n "$screen" ]
}

# The pane as it stands now, rendered to doc/screenshots/$1.png: light grey
# on black like the terminal, each of the 25 rows drawn at its own place on
# a grid of 80 character cells, so that blank rows and columns keep their
# size; blanks become no-break spaces, which ImageMagick does not trim.
capture() {
  local name=$1 row=0 line
  tm capture-pane -p -t shot >"$work/$name.txt"
  local draw=()
  while IFS= read -r line || [ -n "$line" ]; do
    [ "$row" -lt 25 ] || break
    # A leading "@" would make ImageMagick read a file of that name.
    line=$(sed 's/\\/\\\\/g; s/%/%%/g; s/^@/\\@/; s/ /\xc2\xa0/g' <<<"$line")
    [ -z "$line" ] || draw+=(-annotate "+$margin+$((margin + row * cell_height))" "$line")
    row=$((row + 1))
  done <"$work/$name.txt"
  convert -size "${canvas_width}x${canvas_height}" xc:'#101010' -font "$font" -pointsize "$points" \
    -fill '#d8d8d8' -gravity NorthWest "${draw[@]}" "$out/$name.png"
  echo "wrote doc/screenshots/$name.png"
}

# The size of the character cell in this font, measured once.
points=16
margin=12
line_width=$(convert -font "$font" -pointsize "$points" label:"$(printf 'M%.0s' $(seq 80))" -format %w info:)
cell_height=$(convert -font "$font" -pointsize "$points" label:M -format %h info:)
canvas_width=$((line_width + 2 * margin))
canvas_height=$((25 * cell_height + 2 * margin))

# One screenshot: a name and the function that plays to its screen. A screen
# that does not come up is noted and the others go on.
shoot() {
  local name=$1 play=$2
  if start "$name" && "$play"; then
    capture "$name"
  else
    echo "screenshots: $name: the screen did not come up" >&2
    missing+=("$name")
  fi
}

play_title() { wait_for "INPUT GAME CHOICE NUMBER"; }

# The race run to its end: the trails of dots and the result.
play_noahs_ark() {
  keys 1
  wait_for "ENTER YOUR FIRST GUESS" && number 3 &&
    wait_for "ENTER YOUR SECOND GUESS" && number 7 &&
    wait_for "YOU GUESSED ELEPHANT"
}

# A few pieces into the game: the basket, a falling piece and the sinking sun.
play_manna() {
  keys 2
  wait_for "INPUT GAME SPEED" || return 1
  number 40
  wait_for " IT!" 30 || return 1
  keys "<" "<" "<"
  sleep 3
  wait_for "U"
}

# The field after a row of guesses, with quail found and grass searched.
play_quail() {
  keys 3
  wait_for "ARE YOU READY TO BEGIN GAME?" || return 1
  keys y
  wait_for "HORIZONAL? (A-Z)" || return 1
  local spot
  for spot in C3 D3 E3 F3 G3 H4 J4 K4 L4 M5 N5 P5 Q5 R6 S6 T6 U6 V7 W7 X7; do
    keys "${spot:0:1}" "${spot:1:1}"
  done
  sleep 0.5
  wait_for "HIDING QUAIL"
}

# The rod on its way across the rocks.
play_moses_rod() {
  keys 4
  wait_for "ENTER 1(EASY)-16(HARD)" || return 1
  number 12
  wait_for "WHICH DIRECTION?" || return 1
  keys 9 9 9 6 6 6 3 3
  sleep 0.5
  wait_for "WHICH DIRECTION?"
}

# The Israelites' trail between bands of Amorites.
play_exodus() {
  keys 5
  wait_for "INPUT 1 (HARD) TO 50 (EASY)" || return 1
  number 30
  wait_for "INPUT N, S, E OR W" || return 1
  keys e e e e e e n n n e e e e
  sleep 0.5
  wait_for "INPUT N, S, E OR W"
}

# The den at the start of a game: Daniel, the lions, the pits and the legend.
play_daniel() {
  keys 6
  wait_for "READY TO BEGIN GAME?" || return 1
  keys y
  wait_for "TELL DANIEL WHICH WAY TO MOVE"
}

# A mansion with its two open doors and the hint.
play_mansions() {
  keys 7
  wait_for "PRESS 'Y' WHEN READY TO PLAY." || return 1
  keys y
  wait_for "WHICH DIRECTION:" || return 1
  keys h
  wait_for "YOU HAVEN'T BEEN TO"
}

# The church after a wrong guess, while it adds new members.
play_church_growth() {
  keys 8
  wait_for "INPUT 1 TO 25." || return 1
  number 5
  wait_for "GUESS THE NUMBER OF MEMBERS" || return 1
  number 60
  wait_for "THE CHURCH IS PRESENTLY ADDING NEW MEMBERS" && sleep 3 &&
    wait_for "GUESS THE NUMBER OF MEMBERS"
}

# The cluttered field with a person to find and a first guess marked.
play_rapture() {
  keys 9
  wait_for "ENTER 'Y' WHEN READY TO BEGIN" || return 1
  keys y
  wait_for "GUESS THE LOCATION OF 'P'" || return 1
  keys c
  wait_for "ENTER HORIZONTAL" || return 1
  number 30
  sleep 0.5
  wait_for "GUESS THE LOCATION OF 'P'"
}

shoot title play_title
shoot noahs_ark play_noahs_ark
shoot manna play_manna
shoot quail play_quail
shoot moses_rod play_moses_rod
shoot exodus play_exodus
shoot daniel play_daniel
shoot mansions play_mansions
shoot church_growth play_church_growth
shoot rapture play_rapture

if [ "${#missing[@]}" -gt 0 ]; then
  die "no picture of: ${missing[*]}"
fi
