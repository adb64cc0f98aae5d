#!/usr/bin/env bash
# Starts the real program on a private X server and looks at the screen: first the splash
# window, then the main window. Screenshots are kept in the build folder for a person to see.
# The splash is up for its one second only, which a loaded machine can pass before a screenshot
# tool even starts: so this test only checks that it came on the screen and went again before
# the main window came (from the X server's own events, which wait for the watcher however slow
# it is); that it is painted is checked by a test that draws the splash window itself.
# Usage: startup_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server screens xwininfo xwd convert compare xev xprop

events="$out/events.txt"
watch_top_level_windows "$events"

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!

main_id="$(wait_for_window '^Baymora Version ')" || { echo "no main window"; window_names .; exit 1; }
shoot_settled root "$out/main.png" 0 drawn || { echo "main screenshot is blank"; exit 1; }

# The top-level windows mapped before the main window, and those of them unmapped or destroyed
# before it. An event's own window is on its second line ("event <root>, window <id>, ...").
main_id="$(printf '0x%x' "$main_id")"
before_main=$(awk -v main="$main_id" '
  /^(MapNotify|UnmapNotify|DestroyNotify) event/ { kind = $1; next }
  kind != "" && match($0, /, window 0x[0-9a-f]+/) {
    id = substr($0, RSTART + 9, RLENGTH - 9)
    if (kind == "MapNotify" && id == main) exit
    if (kind == "MapNotify") mapped[id] = 1; else if (id in mapped) gone[id] = 1
  }
  { kind = "" }
  END { for (id in gone) n++; print n + 0 }' "$events")
echo "windows on the screen and gone again before the main window: $before_main"
[ "$before_main" -ge 1 ] || { echo "no splash window came and went before the main window"; cat "$events"; exit 1; }
[ -z "$(window_id Baymora)" ] || { echo "the splash window is still up"; exit 1; }
kill -0 "$program" || { echo "program ended"; exit 1; }
echo "ok"
