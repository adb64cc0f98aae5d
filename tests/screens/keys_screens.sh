#!/usr/bin/env bash
# The zoom and scroll keys of a new project's window under a window manager (openbox), on a
# private X server: File > New from the keyboard, the parameters editor closed with Escape, and
# then, with no click into the drawing, Ctrl and the main row's "=" zoom in by a tenth and Page
# Down moves the drawing up. The area's green outline measures the zoom: at 110 % the picture is
# 1.1 times the window's inner size where unzoomed it is 0.98 times, so the outline's height grows
# by 1.1 / 0.98. Each state is waited for, never timed. Screenshots are kept for a person to look at.
# Usage: keys_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server key-screens xwininfo xwd convert compare xdotool xprop openbox

start_window_manager "$out/openbox.log"


# Keeps a screenshot of the settled screen with the plan drawn, and its outline box in $box.
box=""
shoot() {
  shoot_settled root "$out/$1.png" 0 plan_drawn || fatal "$1: the plan did not settle"
  box="$(area_box "$out/$1.png")"
  echo "$1: area outline ${box}"
}
_box_changed() {
  grab root "$out/now.png" || return 1
  plan_drawn "$out/now.png" && [ "$(area_box "$out/now.png")" != "$1" ]
}

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window"

# File > New opens the parameters editor over the new project; Escape closes it.
why="$(new_project_from_menu "$main")" || fatal "$why"
shoot new
read -r _ height _ top <<<"$box"
top="${top#+}"
unzoomed="$box"

# No click: the keys go to the main window, whose active project window takes them.
xdotool key --clearmodifiers ctrl+equal
wait_until _box_changed "$unzoomed" || fatal "Ctrl+= did not zoom the drawing"
shoot zoomed
read -r _ zoomed_height _ zoomed_top <<<"$box"
zoomed_top="${zoomed_top#+}"
awk -v a="$height" -v b="$zoomed_height" 'BEGIN { r = b / a; exit !(r > 1.10 && r < 1.15) }' ||
  fatal "Ctrl+=: the outline is $zoomed_height pixels high, was $height (110 % is 1.1 / 0.98 times)"
echo "Ctrl+=: the outline grew from $height to $zoomed_height pixels"

# Page Down moves the drawing up by a tenth of the picture's height.
xdotool key --clearmodifiers Next
wait_until _box_changed "$box" || fatal "Page Down did not scroll the drawing"
shoot scrolled
read -r _ _ _ scrolled_top <<<"$box"
scrolled_top="${scrolled_top#+}"
[ "$scrolled_top" -lt "$((zoomed_top - 20))" ] || fatal "Page Down: the outline's top is at $scrolled_top, was $zoomed_top"
echo "Page Down: the outline's top moved from $zoomed_top to $scrolled_top"

kill -0 "$program" 2>/dev/null || fatal "the program ended"
echo "ok"
