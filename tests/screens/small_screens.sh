#!/usr/bin/env bash
# The program's small windows under a window manager (openbox) on a private X server, each kept
# as a screenshot for a person to look at: the Adjust box of an aisle (a right click on the
# aisle in the plan, then the pop-up's item), the equipment selector listing end frames
# (bym-show-selector), the help page window at its first size (F1, no placement stored yet) and
# the "Second Copy" box of a second start. Each must be wide enough for what it shows: the Adjust
# box and the "Second Copy" box for their titles, the selector for all its columns, the help
# window for the font, size and colour boxes of its toolbar.
# Usage: small_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server small-screens xwininfo xwd convert compare xdotool xprop openbox

start_window_manager "$out/openbox.log"

project="$home/Small.bym"
mkdir -p "$home/help"
printf '{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Liberation Sans;}}\\f0\\fs20 Help page in ten-point text.\\par}\n' \
  >"$home/help/Baymora-1.byq"
"$bin/bym-make-project" "$project" --setting "Help File Path=$home/help" --setting "Equipment File Path=$home"
"$bin/bym-dump" "$project" --columns >"$out/layout.txt"
segment() { sed -n "s/^S$1=\\(.*\\)/\\1/p" "$out/layout.txt"; }
depth_m=30.48  # the default area: 100' deep, 200' wide

# Keeps FILE, the screenshot of a window in its frame, once two in a row are alike (but for a
# blinking caret) and the window is painted. The frame comes from the screen, the window from
# itself (a window of another depth than the screen's shows black in a screenshot of the screen).
_framed_settled() {
  local id="$1" file="$2" w h x y left right top bottom same=no
  read -r w h x y <<<"$(framed "$id")"
  read -r left right top bottom <<<"$(frame_extents "$id")"
  grab root "$file.screen.png" && grab "$id" "$file.inside.png" || return 1
  convert "$file.screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$file.inside.png" \
    -geometry "+${left:-0}+${top:-0}" -composite "$file" || return 1
  # A blinking caret may differ.
  [ -f "$file.before.png" ] && awk -v c="$(pixels_changed "$file" "$file.before.png")" 'BEGIN { exit !(c != "" && c + 0 <= 50) }' &&
    same=yes
  cp "$file" "$file.before.png"
  [ "$same" = yes ] && drawn "$file.inside.png"
}
# A window's screenshot with its title bar once it has settled, and its width, which must be at
# least LEAST.
look_at() {
  local name="$1" id="$2" least="$3" width
  wait_until _framed_settled "$id" "$out/$name.png" || fail "$name: no settled screenshot"
  rm -f "$out/$name.png.screen.png" "$out/$name.png.before.png" "$out/$name.png.inside.png"
  read -r width _ <<<"$(framed "$id")"
  if [ "${width:-0}" -ge "$least" ]; then
    echo "$name: $width pixels wide"
  else
    fail "$name: $width pixels wide, less than $least"
  fi
}

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window"

# The plan is drawn once the area's green outline shows; its box gives the scale on screen.
plan_shown() { grab root "$out/now.png" && plan_drawn "$out/now.png"; }
wait_until plan_shown || fatal "no plan view"
set -- $(area_box "$out/now.png")
width=$1 height=$2 left=${3#+} top=${4#+}

# Aisle 1 is segment 3 of the default layout (half flue, row 1, aisle 1): a right click on it,
# then the pop-up's only item asks for its new width.
aisle="$(segment 3)"
[ "${aisle%%,*}" = "A" ] || fatal "segment 3 is no aisle: $aisle"
y=$(awk -v a="$top" -v h="$height" -v d="$depth_m" -v s="$aisle" \
  'BEGIN { split(s, f, ","); printf "%d", a + (f[2] + f[3]) / 2 / d * h }')
menus_before=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)
more_menus() { [ "$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | wc -l)" -gt "$menus_before" ]; }
xdotool mousemove --sync $((left + width / 5)) "$y" click 3
wait_until more_menus || fatal "no Adjust pop-up"
xdotool key Down Return
box="$(wait_for_window '^Adjust Aisle ')" || fatal "no Adjust box"
look_at adjust "$box" 260
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Escape
wait_gone '^Adjust Aisle ' || fatal "the Adjust box did not close"

# F1: the help page window at its first size.
xdotool windowfocus --sync "$main"
xdotool key F1
help="$(wait_for_window '^ZOR Help for ')" || fatal "no help page window"
look_at help "$help" 650
xdotool windowfocus --sync "$help" 2>/dev/null || true
xdotool key Escape
wait_gone '^ZOR Help for ' || fatal "the help page window did not close"

# A second start: the "Second Copy" box, titled with the program's name.
"$bin/Baymora" >"$out/second.log" 2>&1 &
second=$!
copy="$(wait_for_window '^Baymora$')" || fatal "no Second Copy box"
look_at second-copy "$copy" 200
xdotool windowfocus --sync "$copy" 2>/dev/null || true
xdotool key Return
wait "$second" 2>/dev/null || true

stop_program
"$bin/bym-show-selector" 3 >"$out/selector.log" 2>&1 &
program=$!
selector="$(wait_for_window '^Select End Frame Configuration$')" || fatal "no equipment selector"
look_at selector "$selector" 700

[ "$failed" -eq 0 ] || exit 1
echo "ok"
