#!/usr/bin/env bash
# Starts the real program on a private X server twice for a user who has run it before: once
# without a file, once with a project file on its command line. With the file, the project's
# window must fill the main window's working area and the status bar must show the project's
# read-out in place of its initial texts. Screenshots are kept for a person to see.
# Usage: project_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server project-screens xwininfo xwd convert compare

project="$home/Screen Test.bym"
"$bin/bym-make-project" "$project"

# The main window's place on the screen, from its id: "W H X Y".
placed() {
  timeout 20 xwininfo -display "$display" -id "$1" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
         END {print w, h, x, y}'
}
# The share of white in the main window's working area of a screenshot (the project window's
# picture is white; the frame's background is grey).
white() {
  local w h x y
  read -r w h x y <<<"$geometry"
  convert "$1" -crop "$((w - 40))x$((h - 200))+$((x + 20))+$((y + 120))" +repage -fuzz 3% -fill black +opaque white \
    -fill white -opaque white -colorspace gray -format '%[fx:mean]' info:
}
# What a screenshot must show before it is kept: the main window drawn, and with a project, the
# project window's white picture over most of the working area.
shows_main() { drawn "$1"; }
shows_project() { drawn "$1" && awk -v v="$(white "$1")" 'BEGIN { exit !(v > 0.5) }'; }

# Runs the program with the given arguments, waits for its main window and a settled screen
# that shows what it should, keeps a screenshot under the given name and ends the program.
run() {
  local name="$1" check="$2" main
  shift 2
  "$bin/Baymora" "$@" >"$out/$name.log" 2>&1 &
  program=$!
  main="$(wait_for_window '^Baymora Version ')" || { echo "no main window ($name)"; cat "$out/$name.log"; exit 1; }
  title="$(window_names '^Baymora Version ' | head -1)"
  geometry="$(placed "$main")"
  shoot_settled root "$out/$name.png" 0 "$check" || echo "$name: the screen did not settle on what it should show"
  geometry="$(placed "$main")"
  stop_program
}

run empty shows_main
run project shows_project "$project"

read -r w h x y <<<"$geometry"
echo "main window \"$title\" at ${w}x${h}+${x}+${y}"

# The status bar: the bottom strip of the main window.
strip="${w}x20+${x}+$((y + h - 22))"
convert "$out/empty.png" -crop "$strip" +repage "$out/status-empty.png"
convert "$out/project.png" -crop "$strip" +repage "$out/status-project.png"
changed="$(pixels_changed "$out/status-empty.png" "$out/status-project.png")"
echo "status bar pixels changed: $changed"

# The working area: white where the project window's picture is, the frame's grey without.
white_empty=$(white "$out/empty.png")
white_project=$(white "$out/project.png")
echo "white share of the working area: without a project $white_empty, with it $white_project"

awk -v c="$changed" 'BEGIN { exit !(c + 0 > 100) }' || { echo "the status bar did not change"; exit 1; }
awk -v a="$white_empty" -v b="$white_project" 'BEGIN { exit !(b > 0.5 && a < 0.2) }' || { echo "no project window"; exit 1; }
echo "ok"
