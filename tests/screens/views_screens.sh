#!/usr/bin/env bash
# Looks at the four views of the default project with every drawing option on, on a private X
# server: the plan in the real program with the project file on its command line (the view a
# project opens in), then each of the four views in the program's project window on its own
# (bym-show-view), since the main window's view commands are not there yet. Each screenshot is
# kept for a person to look at, and each must show the colours of what its view draws: rack
# rows and flues, the unused space in red, the building columns, the loads, the title block.
# Usage: views_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server view-screens xwininfo xwd convert compare

project="$home/Screen Test.bym"
settings=()
for option in "Display Grid" "Display Dimensions" "Display Title Block" "Display Unused Space In Red" \
              "Display Building Columns" "Display Pallet Outlines"; do
  settings+=(--setting "$option=True")
done
"$bin/bym-make-project" "$project" "${settings[@]}"

# The colours that show a view drawn: the grey of the flues on the plan, the orange of the
# uprights and beams on the elevations.
grey="224,224,224" rack="255,128,64"
marker=""
marked() { awk -v v="$(colour_share "$1" "$marker")" 'BEGIN { exit !(v > 0.001) }'; }
# Waits for a window whose title matches, then keeps its screenshot once it shows its view drawn
# (the marker colour) and settled.
shoot() {
  local name="$1" title="$2" id
  marker="$3"
  id="$(wait_for_window "$title")" || { echo "no window \"$title\""; cat "$out/$name.log"; exit 1; }
  shoot_settled "$id" "$out/$name.png" 0 marked || { echo "no settled drawing in \"$title\""; cat "$out/$name.log"; exit 1; }
}

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!
shoot program '^Baymora Version ' "$grey"
stop_program

views=(plan front end section)
for view in 1 2 3 4; do
  name="${views[$((view - 1))]}"
  "$bin/bym-show-view" "$project" "$view" >"$out/$name.log" 2>&1 &
  program=$!
  if [ "$view" = 1 ]; then marker="$grey"; else marker="$rack"; fi
  shoot "$name" "^View $view\$" "$marker"
  stop_program
done

share() { colour_share "$out/$1.png" "$2"; }
expect() {
  local view="$1" what="$2" colour="$3" low="$4" high="$5" value
  value=$(share "$view" "$colour")
  if awk -v v="$value" -v lo="$low" -v hi="$high" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
    echo "$view: $what $value"
  else
    fail "$view: $what $value, expected between $low and $high"
  fi
}

red="255,0,0" magenta="255,0,255" load="128,255,255" pallet="150,133,73"
white="255,255,255" black="0,0,0"
expect program "unused space in red" "$red" 0.01 0.2
expect program "flues in grey" "$grey" 0.002 0.2
expect program "building columns" "$magenta" 0.0001 0.05
expect plan "unused space in red" "$red" 0.01 0.2
expect plan "building columns" "$magenta" 0.0002 0.05
expect plan "flues in grey" "$grey" 0.002 0.2
expect plan "white (rows, aisles, title block)" "$white" 0.3 0.98
expect plan "black (frames, pallets, dimensions)" "$black" 0.01 0.4
expect front "unused width in red" "$red" 0.0004 0.2
expect front "uprights and beams" "$rack" 0.005 0.3
expect front "loads" "$load" 0.02 0.5
expect front "columns" "$magenta" 0.0005 0.1
expect end "unused depth in red" "$red" 0.005 0.2
expect end "end frames" "$rack" 0.01 0.4
expect end "loads" "$load" 0.02 0.5
expect end "flues in grey" "$grey" 0.002 0.2
expect section "end frames and beams" "$rack" 0.01 0.4
expect section "loads" "$load" 0.05 0.6
expect section "pallets" "$pallet" 0.002 0.1
expect section "no unused space" "$red" 0 0
for a in plan front end section; do
  for b in plan front end section; do
    [ "$a" \< "$b" ] || continue
    changed="$(pixels_changed "$out/$a.png" "$out/$b.png")"
    if awk -v c="$changed" 'BEGIN { exit !(c + 0 > 10000) }'; then
      echo "$a and $b differ in $changed pixels"
    else
      fail "$a and $b look the same ($changed pixels differ)"
    fi
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "ok"
