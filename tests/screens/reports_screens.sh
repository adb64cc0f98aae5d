#!/usr/bin/env bash
# Looks at the three reports in the real program on a private X server: two projects open (one
# in feet and inches, one in metres, opened through File Open), then View Statistics, View
# Coordinates and Bill Of Materials chosen from the View menu with the keyboard, each report
# window kept as a screenshot for a person to look at, and closed with Escape. Each report must
# come up under its own caption, painted, with its grid of white cells.
# Usage: reports_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server report-screens xwininfo xwd convert compare xdotool

imperial="$home/Plan A.bym"
metric="$home/Plan B.bym"
"$bin/bym-make-project" "$imperial"
"$bin/bym-make-project" "$metric" --metric

# The id of the first window whose name matches, once it is on the screen; empty when none came.
window() { wait_for_window "$1" || true; }
keys() {
  xdotool windowfocus --sync "$1"
  shift
  xdotool key --delay 60 "$@"
}

"$bin/Baymora" "$imperial" >"$out/program.log" 2>&1 &
program=$!
main="$(window 'Plan A.bym\]$')"
[ -n "$main" ] || fatal "no main window with the first project"
keys "$main" ctrl+o
open="$(window '^Open$')"
[ -n "$open" ] || fatal "no open dialog"
xdotool windowfocus --sync "$open"
xdotool type --delay 20 "$metric"
xdotool key Return
[ -n "$(window 'Plan B.bym\]$')" ] || fatal "the second project did not open"

share() { colour_share "$1" "$2"; }
# A report is painted once its grid of white cells shows.
painted() { awk -v w="$(share "$1" "255,255,255")" 'BEGIN { exit !(w > 0.05) }'; }
# Opens a report from the View menu (its keys after Alt+V), keeps its screenshot and closes it.
report() {
  local name="$1" caption="$2" id
  shift 2
  keys "$main" alt+v
  xdotool key --delay 60 "$@"
  id="$(window "^$caption")"
  [ -n "$id" ] || fatal "no report window \"$caption\""
  shoot_settled "$id" "$out/$name.png" 0 painted || echo "$name: the report did not settle painted"
  local white black
  white=$(share "$out/$name.png" "255,255,255")
  black=$(share "$out/$name.png" "0,0,0")
  if awk -v w="$white" -v b="$black" 'BEGIN { exit !(w > 0.05 && b < 0.05) }'; then
    echo "$name: white cells $white, black $black"
  else
    fail "$name: white cells $white, black $black: not painted as a grid"
  fi
  keys "$id" Escape
  wait_gone "^$caption" || fatal "the report \"$caption\" did not close on Escape"
}

report statistics "Baymora Statistics" s
# The items from the top of the View menu: Statistics is the 13th, then Coordinates and the bill.
report coordinates "Baymora Racking Co-ordinates" Home $(printf 'Down %.0s' $(seq 13)) Return
report bill "Baymora Bill Of Material $metric" Home $(printf 'Down %.0s' $(seq 14)) Return
kill -0 "$program" 2>/dev/null || fatal "the program ended"
[ "$failed" -eq 0 ] || exit 1
echo "ok"
