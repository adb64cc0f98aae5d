#!/usr/bin/env bash
# Looks at the print windows on a private X server: the print output set-up as the plan of the
# default project is printed (no printer installed, so on the PDF file printer, letter paper on
# its side), and the printer chooser offering a PDF file. Each screenshot is kept for a person
# to look at; the set-up must show its page preview with the title-block outline in grey and the
# drawing's outline in light yellow, the chooser its list with the two PDF entries.
# Usage: printing_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server printing-screens xwininfo xwd convert compare

project="$home/Print Test.bym"
"$bin/bym-make-project" "$project" --setting "Display Title Block=True"

# Waits for the window with the given title, then keeps its screenshot once it shows what the
# check looks for and has settled.
shoot() {
  local name="$1" title="$2" check="$3" id
  id="$(wait_for_window "^$title\$")" || { echo "no window \"$title\""; cat "$out/$name.log"; exit 1; }
  shoot_settled "$id" "$out/$name.png" 0 "$check" || { echo "no settled screenshot of $name"; cat "$out/$name.log"; exit 1; }
}

"$bin/bym-show-printing" "$project" setup >"$out/setup.log" 2>&1 &
program=$!
# The set-up is drawn once its page preview shows the drawing's outline in light yellow.
previewed() { drawn "$1" && awk -v v="$(colour_share "$1" "255,255,192")" 'BEGIN { exit !(v > 0.001) }'; }
shoot setup "Printer Output Setup for PDF File" previewed
stop_program

"$bin/bym-show-printing" chooser >"$out/chooser.log" 2>&1 &
program=$!
shoot chooser "Select The Printer" drawn
stop_program

share() { colour_share "$out/$1.png" "$2"; }
expect() {
  local shot="$1" what="$2" colour="$3" low="$4" high="$5" value
  value=$(share "$shot" "$colour")
  if awk -v v="$value" -v lo="$low" -v hi="$high" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
    echo "$shot: $what $value"
  else
    fail "$shot: $what $value, expected between $low and $high"
  fi
}
expect setup "drawing outline in light yellow" "255,255,192" 0.01 0.4
colours=$(convert "$out/chooser.png" -format '%k' info:)
if [ "$colours" -gt 10 ]; then echo "chooser: $colours colours"; else fail "chooser: a flat picture"; fi
[ "$failed" -eq 0 ] || exit 1
echo "ok"
