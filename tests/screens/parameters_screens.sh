#!/usr/bin/env bash
# Opens the project parameters editor in the real program with F4 over a project, on a private X
# server, and keeps a screenshot of each of its five tabs for a person to look at. Each must show
# something drawn and look unlike the tab before; the last one must show the rack-section
# preview in the project's racking colour. Escape then closes the editor.
# Usage: parameters_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server parameters-screens xwininfo xwd convert compare xdotool

project="$home/Screen Test.bym"
"$bin/bym-make-project" "$project" --setting "ParamLeft=1500" --setting "ParamTop=1500"

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!

window_id() { xwininfo -display "$display" -name "$1" 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p'; }
viewable() { xwininfo -display "$display" -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
shoot() { xwd -display "$display" -id "$1" -silent 2>/dev/null | convert xwd:- "$out/$2.png" 2>/dev/null; }
same() {
  local differing
  differing="$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)"
  [ "${differing%% *}" = "0" ]
}

title=""
for _ in $(seq 300); do
  title="$(xwininfo -display "$display" -root -tree 2>/dev/null | grep -o '"Baymora Version [^"]*"' | head -1 | tr -d '"')" || true
  [ -n "$title" ] && break
  sleep 0.1
done
[ -n "$title" ] || { echo "no main window"; cat "$out/program.log"; exit 1; }
main_id="$(window_id "$title")"
# The project is drawn once the main window's picture stops changing.
for _ in $(seq 100); do
  viewable "$main_id" && shoot "$main_id" main-a && sleep 0.3 && shoot "$main_id" main-b && same main-a main-b && break
  sleep 0.2
done

# F4 (Edit > Project Parameters) over the project.
editor=""
for _ in $(seq 20); do
  xdotool windowfocus --sync "$main_id" 2>/dev/null || true
  xdotool key --clearmodifiers F4
  for _ in $(seq 50); do
    editor="$(window_id "Project Parameters")"
    [ -n "$editor" ] && viewable "$editor" && break
    editor=""
    sleep 0.1
  done
  [ -n "$editor" ] && break
done
[ -n "$editor" ] || { echo "no parameters editor"; cat "$out/program.log"; exit 1; }
xdotool windowfocus --sync "$editor" 2>/dev/null || true

names=(project-information layout-information racking-information load-information colours-grids-fonts)
failed=0
previous=""
for tab in 0 1 2 3 4; do
  name="parameters-${names[$tab]}"
  # Wait until the tab is drawn and settled: two screenshots alike, and unlike the tab before.
  for _ in $(seq 100); do
    if shoot "$editor" "$name" && sleep 0.3 && shoot "$editor" "$name-again" && same "$name" "$name-again"; then
      [ -z "$previous" ] || ! same "$previous" "$name" && break
    fi
    sleep 0.2
  done
  rm -f "$out/$name-again.png"
  colours=$(convert "$out/$name.png" -format '%k' info: 2>/dev/null || echo 0)
  echo "$name: $colours colours"
  [ "$colours" -gt 10 ] || { echo "$name shows nothing"; failed=1; }
  if [ -n "$previous" ] && same "$previous" "$name"; then echo "$name looks like the tab before"; failed=1; fi
  previous="$name"
  [ "$tab" -lt 4 ] && xdotool key --clearmodifiers ctrl+Tab
done

# The preview: the racking colour of a new project (&H4080FF, so red FF, green 80, blue 40).
racking=$(convert "$out/parameters-colours-grids-fonts.png" -fill black +opaque "#FF8040" -fill white -opaque "#FF8040" \
  -colorspace gray -format '%[fx:mean*w*h]' info: 2>/dev/null || echo 0)
echo "preview pixels in the racking colour: $racking"
awk -v n="$racking" 'BEGIN { exit !(n + 0 > 100) }' || { echo "no rack section in the preview"; failed=1; }

# Escape is Cancel: the editor goes away, the program stays.
xdotool key --clearmodifiers Escape
for _ in $(seq 50); do
  viewable "$editor" || break
  sleep 0.1
done
if viewable "$editor"; then echo "Escape did not close the editor"; failed=1; fi
kill -0 "$program" 2>/dev/null || { echo "the program ended"; failed=1; }
rm -f "$out/main-a.png" "$out/main-b.png"
[ "$failed" = 0 ] || exit 1
echo "ok"
