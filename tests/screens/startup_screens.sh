#!/usr/bin/env bash
# Starts the real program on a private X server and looks at the screen: first the splash
# window, then the main window. Screenshots are kept in the build folder for a person to see.
# Usage: startup_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server screens xwininfo xwd convert compare

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!

# Only the named window: small, so it is quick enough for the second the splash is up.
splash_shot() {
  local id
  id="$(window_id Baymora)"
  [ -n "$id" ] && grab "$id" "$out/splash.png" && drawn "$out/splash.png"
}

# The splash window shows for about a second: catch it painted while it is there. The wait ends
# when it was caught painted, or when it was seen and has gone again.
seen_splash=no
splash_drawn=no
splash_caught_or_gone() {
  if [ -n "$(window_id Baymora)" ]; then
    seen_splash=yes
    splash_shot && splash_drawn=yes && return 0
    return 1
  fi
  [ "$seen_splash" = yes ]
}
screen_poll=0.05 wait_until splash_caught_or_gone || true

# Then the main window, with the splash gone, drawn.
main_up() { [ -n "$(matching_window '^Baymora Version ')" ] && [ -z "$(window_id Baymora)" ]; }
seen_main=no
main_drawn=no
if wait_until main_up; then
  seen_main=yes
  shoot_settled root "$out/main.png" 0 drawn && main_drawn=yes
fi

echo "splash seen: $seen_splash (drawn: $splash_drawn), main window seen: $seen_main (drawn: $main_drawn)"
[ "$seen_splash" = yes ] || { echo "no splash window"; exit 1; }
[ "$splash_drawn" = yes ] || { echo "splash screenshot is blank"; exit 1; }
[ "$seen_main" = yes ] || { echo "no main window"; window_names .; exit 1; }
[ "$main_drawn" = yes ] || { echo "main screenshot is blank"; exit 1; }
kill -0 "$program" || { echo "program ended"; exit 1; }
echo "ok"
