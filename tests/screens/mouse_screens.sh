#!/usr/bin/env bash
# The layout edited with the mouse in the real program, on a private X server: a right click on
# a rack row of the default project's plan opens the Adjust pop-up, its first item deletes the
# row; then a Shift-drag of another row widens the aisle before it. Screenshots before and after
# each are kept for a person to look at (the status bar's "Usable Positions" falls after the
# delete); the script checks that the deleted row's loads are gone, that the status bar changed,
# that the dragged row left its place, and that the saved file holds both edits.
# Usage: mouse_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server mouse-screens xwininfo xwd convert compare xdotool

project="$home/Mouse.bym"
"$bin/bym-make-project" "$project"
# The segments across the depth, "S<n>=<kind>,<start>,<end>,..." in metres.
"$bin/bym-dump" "$project" --columns >"$out/layout.txt"
segment() { sed -n "s/^S$1=\\(.*\\)/\\1/p" "$out/layout.txt"; }
depth_m=30.48  # the default area: 100' deep, 200' wide


# A screenshot of the whole screen once two in a row are the same (the drawing has settled).
shoot() { shoot_settled root "$out/$1.png" 0 || { echo "no steady screenshot of $1"; exit 1; }; }
# The status bar strip of a screenshot.
status_strip() { convert "$1" -crop "$status" +repage "$2"; }
_status_changed() {
  local changed
  grab root "$out/now.png" || return 1
  status_strip "$out/now.png" "$out/status-now.png"
  changed="$(pixels_changed "$out/status-$1.png" "$out/status-now.png")"
  awk -v c="$changed" 'BEGIN { exit !(c + 0 > 50) }'
}
# Waits until the status bar differs from the one in the named screenshot.
wait_status_change() {
  status_strip "$out/$1.png" "$out/status-$1.png"
  wait_until _status_changed "$1"
}
# The share of non-white pixels in a strip across the racked width of the plan, between two
# depths in metres (inside a rack row the loads' outlines are dark; an aisle is white).
ink() {
  local image="$1" from="$2" to="$3" y1 y2
  y1=$(awk -v a="$top" -v h="$height" -v d="$depth_m" -v m="$from" 'BEGIN { printf "%d", a + m / d * h + 2 }')
  y2=$(awk -v a="$top" -v h="$height" -v d="$depth_m" -v m="$to" 'BEGIN { printf "%d", a + m / d * h - 2 }')
  convert "$image" -crop "$((width / 3))x$((y2 - y1))+$((left + width / 20))+$y1" +repage \
    -fuzz 5% -fill black +opaque white -fill white -opaque white -colorspace gray -format '%[fx:1-mean]' info:
}
# The screen point in the middle of a segment, a fifth into the area's width.
middle_y() {
  local s
  s="$(segment "$1")"
  awk -v a="$top" -v h="$height" -v d="$depth_m" -v s="$s" \
    'BEGIN { split(s, f, ","); printf "%d", a + (f[2] + f[3]) / 2 / d * h }'
}

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!
main_id="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
geometry="$(timeout 20 xwininfo -display "$display" -id "$main_id")"
wx=$(echo "$geometry" | awk '/Absolute upper-left X/ {print $4}')
wy=$(echo "$geometry" | awk '/Absolute upper-left Y/ {print $4}')
ww=$(echo "$geometry" | awk '/Width:/ {print $2}')
wh=$(echo "$geometry" | awk '/Height:/ {print $2}')
status="${ww}x20+${wx}+$((wy + wh - 22))"

# The plan is drawn once the area's green outline shows; its box gives the scale on screen.
plan_shown() { grab root "$out/now.png" && plan_drawn "$out/now.png"; }
wait_until plan_shown || { echo "no plan view"; exit 1; }
shoot before
set -- $(area_box "$out/before.png")
width=$1 height=$2 left=${3#+} top=${4#+}
echo "area on screen: ${width}x${height}+${left}+${top}"

# Rack row 3 is segment 6 of the default layout (half flue, row 1, aisle 1, row 2, flue 2, row 3).
row="$(segment 6)"
[ "${row%%,*}" = "R" ] || { echo "segment 6 is no rack row: $row"; exit 1; }
from=$(echo "$row" | cut -d, -f2)
to=$(echo "$row" | cut -d, -f3)
ink_before=$(ink "$out/before.png" "$from" "$to")
x=$((left + width / 5))
y=$(middle_y 6)
echo "rack row 3 at $x,$y: ink $ink_before"

# Right click: the pop-up shows; Down and Return choose its first item, "Delete Rack Row 3".
menus_before=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)
more_menus() { [ "$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)" -gt "$menus_before" ]; }
xdotool mousemove --sync "$x" "$y" click 3
wait_until more_menus || { echo "no Adjust pop-up"; exit 1; }
shoot popup
xdotool key Down Return
wait_status_change before || fail "the status bar did not change after the delete"
shoot deleted
ink_after=$(ink "$out/deleted.png" "$from" "$to")
echo "rack row 3 after the delete: ink $ink_after"
awk -v a="$ink_before" -v b="$ink_after" 'BEGIN { exit !(a > 0.02 && b < a / 4) }' || fail "rack row 3 was not deleted"

# Shift-drag of rack row 2 (segment 4) 30 pixels down: aisle 1 before it widens, so where the
# row's near half was there is now aisle.
row2="$(segment 4)"
from2=$(echo "$row2" | cut -d, -f2)
to2=$(echo "$row2" | cut -d, -f3)
half2=$(awk -v a="$from2" -v b="$to2" 'BEGIN { print (a + b) / 2 }')
ink_row2=$(ink "$out/deleted.png" "$from2" "$half2")
y2=$(middle_y 4)
xdotool mousemove --sync "$x" "$y2" keydown shift mousedown 1
for step in 5 10 15 20 25 30; do xdotool mousemove --sync "$x" "$((y2 + step))"; done
shoot dragging
xdotool mouseup 1 keyup shift
# The release redraws the layout with the row moved (while dragging, only a band over it).
moved() { awk -v a="$ink_row2" -v b="$(ink "$1" "$from2" "$half2")" 'BEGIN { exit !(a > 0.02 && b < a / 4) }'; }
row2_moved() { grab root "$out/now.png" && moved "$out/now.png"; }
wait_until row2_moved || true  # the check below tells
shoot dragged
ink_moved=$(ink "$out/dragged.png" "$from2" "$half2")
echo "rack row 2's near half before and after the drag: ink $ink_row2, $ink_moved"
moved "$out/dragged.png" || fail "rack row 2 did not move"

# File > Save, and the file read back: row 3 takes no depth, aisle 1 is as wide as it was plus
# the drag, and everything else is where the program showed it.
stamp=$(stat -c '%i %y' "$project")
xdotool key --delay 200 alt+f s
saved_again() { [ "$(stat -c '%i %y' "$project")" != "$stamp" ]; }
wait_until saved_again || fail "File > Save did not write the file"
"$bin/bym-dump" "$project" --columns >"$out/saved.txt"
saved() { sed -n "s/^S$1=\\(.*\\)/\\1/p" "$out/saved.txt"; }
echo "saved: aisle 1 $(saved 3), rack row 3 $(saved 6)"
awk -v s="$(saved 6)" 'BEGIN { split(s, f, ","); exit !(f[1] == "R" && f[2] == f[3]) }' || fail "the saved file keeps rack row 3"
awk -v s="$(saved 3)" 'BEGIN { split(s, f, ","); w = f[3] - f[2]; exit !(f[1] == "A" && w > 2.4384 + 1.5 && w < 2.4384 + 2.5) }' ||
  fail "the saved file does not hold the wider aisle"

kill -0 "$program" || fatal "the program ended"
[ "$failed" = 0 ] || exit 1
echo "ok"
