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

title=""
# Runs the program with the given arguments, waits for its main window and a settled screen,
# keeps a screenshot under the given name and ends the program.
run() {
  local name="$1"
  shift
  "$bin/Baymora" "$@" >"$out/$name.log" 2>&1 &
  program=$!
  title=""
  for _ in $(seq 150); do
    title="$(timeout 10 xwininfo -display "$display" -root -tree 2>/dev/null | grep -o '"Baymora Version [^"]*"' | head -1 | tr -d '"')" || true
    [ -n "$title" ] && break
    sleep 0.1
  done
  [ -n "$title" ] || { echo "no main window ($name)"; cat "$out/$name.log"; exit 1; }
  sleep 3
  for _ in 1 2 3 4 5; do
    timeout 20 xwd -display "$display" -root -silent 2>/dev/null | convert xwd:- "$out/$name.png" 2>/dev/null && break
    sleep 0.2
  done
  geometry="$(timeout 10 xwininfo -display "$display" -name "$title")"
  kill "$program"
  # A program that does not end on the request is ended for good.
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
}

run empty
run project "$project"

x=$(echo "$geometry" | awk '/Absolute upper-left X/ {print $4}')
y=$(echo "$geometry" | awk '/Absolute upper-left Y/ {print $4}')
w=$(echo "$geometry" | awk '/Width:/ {print $2}')
h=$(echo "$geometry" | awk '/Height:/ {print $2}')
echo "main window \"$title\" at ${w}x${h}+${x}+${y}"

# The status bar: the bottom strip of the main window.
strip="${w}x20+${x}+$((y + h - 22))"
convert "$out/empty.png" -crop "$strip" +repage "$out/status-empty.png"
convert "$out/project.png" -crop "$strip" +repage "$out/status-project.png"
changed=$(compare -metric AE "$out/status-empty.png" "$out/status-project.png" null: 2>&1 || true)
echo "status bar pixels changed: $changed"

# The working area: white where the project window's picture is, the frame's grey without.
area="$((w - 40))x$((h - 200))+$((x + 20))+$((y + 120))"
white() { convert "$1" -crop "$area" +repage -fuzz 3% -fill black +opaque white -fill white -opaque white -colorspace gray -format '%[fx:mean]' info:; }
white_empty=$(white "$out/empty.png")
white_project=$(white "$out/project.png")
echo "white share of the working area: without a project $white_empty, with it $white_project"

awk -v c="${changed%% *}" 'BEGIN { exit !(c + 0 > 100) }' || { echo "the status bar did not change"; exit 1; }
awk -v a="$white_empty" -v b="$white_project" 'BEGIN { exit !(b > 0.5 && a < 0.2) }' || { echo "no project window"; exit 1; }
echo "ok"
