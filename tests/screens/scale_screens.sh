#!/usr/bin/env bash
# The program on a 1920 x 1200 screen at the Qt scale factors 1.5 and 2 under a window manager
# (openbox), where the screen is 1280 x 800 and 960 x 600 of the program's pixels. The main
# window's place is stored as scale factor 1 left it (1000 x 800 pixels at 67, 40: 2000 x 1600
# at scale factor 2), the parameters editor's at 100, 100. The main window, the parameters editor
# (F4) and the Options window (Tools > Customize) each lie inside the screen with their frames,
# status bar and buttons included, once the window manager has framed and placed them, and stay
# there; the editor, which fits at 1.5, at its stored place. A screenshot of each is kept for a
# person to look at.
# Usage: scale_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
screen_size=1920x1200x24 start_private_x_server scale-screens xwininfo xwd convert compare xdotool xprop openbox
start_window_manager "$out/openbox.log"

# True when the window with its frame lies inside the screen.
inside_screen() {
  local w h x y
  read -r w h x y <<<"$(framed "$1")"
  [ -n "${w:-}" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1200 ]
}
# Waits until the window manager has framed and placed the window and the program has placed it
# again, inside the screen; keeps a screenshot of SHOT (the window, or "root" for the whole
# screen) once it has settled, and looks again that the window has stayed inside.
look_at() {
  local name="$1" id="$2" shot="$3"
  if wait_placed "$id" inside_screen; then
    echo "$name: $(framed "$id") (width height left top, frame included)"
  else
    fail "$name: reaches past the screen: $(framed "$id") (width height left top)"
  fi
  shoot_settled "$shot" "$out/$name.png" 50 || fail "$name: no settled screenshot"
  wait_placed "$id" inside_screen || fail "$name: went past the screen: $(framed "$id") (width height left top)"
}

for factor in 1.5 2; do
  project="$home/Scale $factor.bym"
  "$bin/bym-make-project" "$project" --setting "MainLeft=1005" --setting "MainTop=600" --setting "MainWidth=15000" \
    --setting "MainHeight=12000" --setting "ParamLeft=1500" --setting "ParamTop=1500" --setting "OptionsLeft=1005" \
    --setting "OptionsTop=600" --setting "OptionsWidth=15000" --setting "OptionsHeight=12000"
  QT_SCALE_FACTOR="$factor" "$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
  program=$!
  main="$(wait_for_window '^Baymora Version ')" || fatal "scale $factor: no main window"
  look_at "main-window-scale-$factor" "$main" root

  editor="$(key_window "$main" F4 '^Project Parameters$')" || fatal "scale $factor: no parameters editor"
  look_at "parameters-editor-scale-$factor" "$editor" "$editor"
  # At 1.5 the editor fits at its stored place (100, 100, so 150, 150 on the screen) and stays there.
  if [ "$factor" = 1.5 ]; then
    corner="$(timeout 20 xwininfo -display "$display" -id "$editor" |
      awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')"
    [ "$corner" = "150 150" ] || fail "parameters-editor-scale-1.5: at $corner, not at its stored place 150 150"
  fi
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  wait_gone '^Project Parameters$' || fatal "scale $factor: Escape did not close the editor"

  options="$(menu_item_window "$main" alt+t Up '^Options$')" || fatal "scale $factor: no Options window"
  look_at "options-scale-$factor" "$options" "$options"
  stop_program
done

[ "$failed" -eq 0 ] || exit 1
echo "ok"
