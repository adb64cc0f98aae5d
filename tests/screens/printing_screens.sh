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

# Keeps a screenshot of the named window, once it is on the screen and fully painted.
shoot() {
  local name="$1" title="$2" id=""
  for _ in $(seq 150); do
    id="$(xwininfo -display "$display" -name "$title" 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" || true
    [ -n "$id" ] && xwininfo -display "$display" -id "$id" | grep -q 'Map State: IsViewable' && break
    id=""
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window \"$title\""; cat "$out/$name.log"; exit 1; }
  # Painted once two screenshots in a row are the same.
  rm -f "$out/$name.png"
  for _ in $(seq 100); do
    if xwd -display "$display" -id "$id" -silent 2>/dev/null | convert xwd:- "$out/$name.next.png" 2>/dev/null; then
      if [ -f "$out/$name.png" ] && [ "$(compare -metric AE "$out/$name.png" "$out/$name.next.png" null: 2>&1 | cut -d' ' -f1)" = "0" ]; then
        rm -f "$out/$name.next.png"
        return
      fi
      mv "$out/$name.next.png" "$out/$name.png"
    fi
    sleep 0.2
  done
  echo "no settled screenshot of $name"
  exit 1
}
stop() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
}

"$bin/bym-show-printing" "$project" setup >"$out/setup.log" 2>&1 &
program=$!
shoot setup "Printer Output Setup for PDF File"
stop

"$bin/bym-show-printing" chooser >"$out/chooser.log" 2>&1 &
program=$!
shoot chooser "Select The Printer"
stop

# The share of a picture in one colour (R, G, B), as a fraction.
share() {
  convert "$out/$1.png" -fill "rgb(1,2,3)" +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -fill black -opaque "rgb(1,2,3)" -colorspace gray -format '%[fx:mean]' info:
}
failed=0
expect() {
  local shot="$1" what="$2" colour="$3" low="$4" high="$5" value
  value=$(share "$shot" "$colour")
  if awk -v v="$value" -v lo="$low" -v hi="$high" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
    echo "$shot: $what $value"
  else
    echo "$shot: $what $value, expected between $low and $high"
    failed=1
  fi
}
expect setup "drawing outline in light yellow" "255,255,192" 0.01 0.4
colours=$(convert "$out/chooser.png" -format '%k' info:)
if [ "$colours" -gt 10 ]; then echo "chooser: $colours colours"; else echo "chooser: a flat picture"; failed=1; fi
[ "$failed" -eq 0 ] || exit 1
echo "ok"
