#!/usr/bin/env bash
# The project windows arranged under a window manager (openbox) on a private X server: two
# projects open in the real program (one in feet and inches, one in metres), then Window >
# Tile Vertical, Tile Horizontal and Cascade, and one window maximised and restored. After each
# step every project window, brought to the front in turn through the Window menu, must show its
# plan fitted to its new size: the window's inner area must be, pixel for pixel, what the same
# view drawn alone in a window of that size shows (bym-show-view), waited for and never timed.
# Cascaded windows must take at least half the work area each way. Screenshots are kept for a
# person to look at.
# Usage: windows_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"
# References are this run's own: one kept from an earlier run shows that run's program and its
# print date, and the windows would never match it after midnight.
rm -f "$out"/alone-*.png

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server window-screens xwininfo xwd convert compare xdotool xprop openbox

start_window_manager "$out/openbox.log"

# The View options of the program as bym-show-view draws (all but the logo), so that the same
# view drawn alone is the same picture.
settings=()
for option in "Display Grid" "Display Dimensions" "Display Title Block" "Display Unused Space In Red" \
              "Display Building Columns" "Display Pallet Outlines" "3D Mode"; do
  settings+=(--setting "$option=True")
done
imperial="$home/Plan A.bym"
metric="$home/Plan B.bym"
"$bin/bym-make-project" "$imperial" "${settings[@]}"
"$bin/bym-make-project" "$metric" --metric "${settings[@]}"

keys() {
  xdotool windowfocus --sync "$main"
  xdotool key --delay 80 "$@"
}

# The white regions of a screenshot large enough to be a project window's inner area (its
# picture and the window's white margin around it), "W H X Y", the largest first.
white_boxes() {
  convert "$1" -fill black +opaque white -define connected-components:verbose=true \
    -define connected-components:area-threshold=5000 -connected-components 4 null: 2>/dev/null |
    awk '$NF ~ /\(255,255,255\)|white|gray\(255\)/ {
           split($2, g, /[x+]/); if (g[1] >= 150 && g[2] >= 100) print g[1] * g[2], g[1], g[2], g[3], g[4] }' |
    sort -rn | cut -d' ' -f2-
}

# The plan of a project drawn alone in a window whose inner area is W by H: a screenshot of
# that window, made once per project and size.
reference() {
  local file="$1" size="$2" name id pid
  name="$out/alone-$(basename "$file" .bym | tr ' ' _)-$size.png"
  if [ ! -f "$name" ]; then
    "$bin/bym-show-view" "$file" 1 "$size" >>"$out/alone.log" 2>&1 &
    pid=$!
    id="$(wait_for_window '^View 1$')" || { kill "$pid" 2>/dev/null; return 1; }
    shoot_settled "$id" "$name.tmp.png" 0 drawn || { kill "$pid" 2>/dev/null; return 1; }
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wait_gone '^View 1$' || true
    mv "$name.tmp.png" "$name"
  fi
  echo "$name"
}

# True when one of the two largest white regions of the screen shows the project's plan as it
# is drawn alone at that region's size. The screenshot is kept as SHOT.
_shows_plan() {
  local file="$1" shot="$2" w h x y alone changed
  grab root "$shot" || return 1
  while read -r w h x y; do
    alone="$(reference "$file" "${w}x${h}")" || continue
    grab root "$shot" || return 1  # the window showing alone has gone again
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$shot.window.png"
    changed="$(pixels_changed "$shot.window.png" "$alone")"
    if [ "${changed:-1}" = 0 ]; then
      shown="${w} ${h} ${x} ${y}"
      return 0
    fi
  done < <(white_boxes "$shot" | head -2)
  return 1
}
shown=""
# Brings project window NUMBER (in the Window menu) to the front and waits until it shows its
# plan fitted to its size; STEP names the screenshot.
check_window() {
  local number="$1" file="$2" step="$3"
  keys alt+w "$number"
  if wait_until _shows_plan "$file" "$out/$step-$number.png"; then
    echo "$step: window $number shows its plan at ${shown% * *}"
  else
    fail "$step: window $number does not show its plan fitted to its size"
  fi
}
check_both() {
  check_window 1 "$imperial" "$1"
  check_window 2 "$metric" "$1"
}

"$bin/Baymora" "$imperial" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window 'Plan A.bym\]$')" || fatal "no main window with the first project"
keys ctrl+o
open="$(wait_for_window '^Open$')" || fatal "no open dialog"
xdotool windowfocus --sync "$open"
xdotool type --delay 20 "$metric"
xdotool key Return
wait_for_window 'Plan B.bym\]$' >/dev/null || fatal "the second project did not open"

keys alt+w v
check_both tile-vertical
read -r tile_w _ _ _ <<<"$shown"
keys alt+w h
check_both tile-horizontal
read -r _ tile_h _ _ <<<"$shown"

keys alt+w c
check_both cascade
read -r cascade_w cascade_h _ _ <<<"$shown"
# Tiled side by side each inner area is about half the work area's width, one above the other
# about half its height.
if [ "$cascade_w" -ge "$tile_w" ] && [ "$cascade_h" -ge "$tile_h" ]; then
  echo "cascade: ${cascade_w}x${cascade_h}, at least half the work area (${tile_w} wide, ${tile_h} high tiled)"
else
  fail "cascade: ${cascade_w}x${cascade_h} is less than half the work area (${tile_w} wide, ${tile_h} high tiled)"
fi

# Maximised by a double click on its title bar, just above its inner area; the other one,
# brought to the front, is maximised with it.
read -r w h x y <<<"$shown"
xdotool mousemove --sync $((x + w / 2)) $((y - 8)) click --repeat 2 --delay 80 1
check_both maximise
read -r max_w max_h _ _ <<<"$shown"
[ "$max_w" -gt "$cascade_w" ] && [ "$max_h" -gt "$cascade_h" ] || fail "maximise: ${max_w}x${max_h} is not larger"

# Restored through the system menu of the maximised window, its icon at the left end of the
# main window's menu bar.
read -r main_x main_y < <(timeout 20 xwininfo -display "$display" -id "$main" |
  awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
grab root "$out/before-menu.png"
_menu_shown() {
  grab root "$out/menu.png" || return 1
  awk -v c="$(pixels_changed "$out/menu.png" "$out/before-menu.png")" 'BEGIN { exit !(c + 0 > 500) }'
}
xdotool mousemove --sync $((main_x + 8)) $((main_y + 10)) click 1
wait_until _menu_shown || fail "restore: no system menu"
xdotool key --delay 80 r
check_both restore
read -r back_w back_h _ _ <<<"$shown"
[ "$back_w" -lt "$max_w" ] || fail "restore: still ${back_w}x${back_h}"

kill -0 "$program" 2>/dev/null || fatal "the program ended"
[ "$failed" -eq 0 ] || exit 1
echo "ok"
