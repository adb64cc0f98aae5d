#!/usr/bin/env bash
# Starts the real program on a private X server and looks at the screen: first the splash
# window, then the main window. Screenshots are kept in the build folder for a person to see.
# Usage: startup_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server screens xwininfo xwd convert

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!

windows() { xwininfo -display "$display" -root -tree 2>/dev/null; }
# A screenshot can fail while a window goes away during the capture; the caller tries again.
shot() { xwd -display "$display" -root -silent 2>/dev/null | convert xwd:- "$out/$1.png" 2>/dev/null; }
# Only the named window: small, so it is quick enough for the second the splash is up.
window_shot() {
  local id
  id=$(xwininfo -display "$display" -name "$1" 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$id" ] && xwd -display "$display" -id "$id" -silent 2>/dev/null | convert xwd:- "$out/$2.png" 2>/dev/null
}
viewable() { xwininfo -display "$display" -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# A screenshot that is not one flat colour proves something was drawn.
drawn() { [ -f "$out/$1.png" ] && [ "$(convert "$out/$1.png" -format '%k' info: 2>/dev/null || echo 0)" -gt 10 ]; }

# The splash window shows for about a second: catch it painted while it is there.
seen_splash=no
splash_drawn=no
for _ in $(seq 600); do
  if viewable Baymora; then
    seen_splash=yes
    if window_shot Baymora splash && drawn splash; then
      splash_drawn=yes
      break
    fi
  elif [ "$seen_splash" = yes ]; then
    break
  fi
  sleep 0.05
done

seen_main=no
for _ in $(seq 300); do
  if windows | grep -q '"Baymora Version ' && ! viewable Baymora; then
    seen_main=yes
    break
  fi
  sleep 0.1
done
main_drawn=no
for _ in $(seq 50); do
  sleep 0.2
  if shot main && drawn main; then
    main_drawn=yes
    break
  fi
done

echo "splash seen: $seen_splash (drawn: $splash_drawn), main window seen: $seen_main (drawn: $main_drawn)"
[ "$seen_splash" = yes ] || { echo "no splash window"; exit 1; }
[ "$splash_drawn" = yes ] || { echo "splash screenshot is blank"; exit 1; }
[ "$seen_main" = yes ] || { echo "no main window"; windows; exit 1; }
[ "$main_drawn" = yes ] || { echo "main screenshot is blank"; exit 1; }
kill -0 "$program" || { echo "program ended"; exit 1; }
echo "ok"
