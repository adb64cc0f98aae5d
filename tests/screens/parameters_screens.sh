#!/usr/bin/env bash
# Opens the project parameters editor in the real program with F4 over a project, on a private X
# server under a window manager (openbox), and keeps a screenshot of each of its five tabs for a
# person to look at. Each must show something drawn and look unlike the tab before; the last one
# must show the rack-section preview in the project's racking colour. Then Enter, with no button
# of the editor a default one: on the focused OK of another tab than Layout it closes the editor;
# on the guidance option "Rail Guided" it does nothing (the next key, Down, still reaches the
# option); on the focused OK and Cancel of the Layout tab it closes the editor; the equipment
# selector never comes up. Escape last closes the editor. Each state is waited for, never timed.
# Usage: parameters_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server parameters-screens xwininfo xwd convert compare xdotool xprop openbox
start_window_manager "$out/openbox.log"

project="$home/Screen Test.bym"
"$bin/bym-make-project" "$project" --setting "ParamLeft=1500" --setting "ParamTop=1500"

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!

same() { [ "$(pixels_changed "$out/$1.png" "$out/$2.png")" = "0" ]; }

main_id="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
# The project is drawn once the main window's picture stops changing.
shoot_settled "$main_id" "$out/main.png" 0 drawn || { echo "the main window did not settle"; exit 1; }

# F4 (Edit > Project Parameters) over the project.
editor="$(key_window "$main_id" F4 '^Project Parameters$')" || fatal "no parameters editor"
xdotool windowfocus --sync "$editor" 2>/dev/null || true

names=(project-information layout-information racking-information load-information colours-grids-fonts)
# Unlike the tab before in more than a caret's blink: the new tab is on show.
unlike_previous() { [ -z "$previous" ] || awk -v c="$(pixels_changed "$out/$previous.png" "$1")" 'BEGIN { exit !(c + 0 > 500) }'; }
previous=""
for tab in 0 1 2 3 4; do
  name="parameters-${names[$tab]}"
  # Wait until the tab is drawn and settled (a box's caret may blink), and unlike the tab before.
  shoot_settled "$editor" "$out/$name.png" 50 unlike_previous || echo "$name did not settle"
  colours=$(convert "$out/$name.png" -format '%k' info: 2>/dev/null || echo 0)
  echo "$name: $colours colours"
  [ "$colours" -gt 10 ] || fail "$name shows nothing"
  if [ -n "$previous" ] && same "$previous" "$name"; then fail "$name looks like the tab before"; fi
  previous="$name"
  [ "$tab" -lt 4 ] && xdotool key --clearmodifiers ctrl+Tab
done

# The preview: the racking colour of a new project (&H4080FF, so red FF, green 80, blue 40).
racking=$(convert "$out/parameters-colours-grids-fonts.png" -fill black +opaque "#FF8040" -fill white -opaque "#FF8040" \
  -colorspace gray -format '%[fx:mean*w*h]' info: 2>/dev/null || echo 0)
echo "preview pixels in the racking colour: $racking"
awk -v n="$racking" 'BEGIN { exit !(n + 0 > 100) }' || fail "no rack section in the preview"

# ---- Enter ----------------------------------------------------------------------------------
no_selector() {
  [ -z "$(window_names '^Select Equipment Type$')" ] || fatal "$1 opened the equipment selector"
}
# Presses KEYS in the editor, then Return, and waits for the editor to close.
enter_closes() {
  local what="$1"
  shift
  xdotool key --clearmodifiers "$@" Return
  wait_gone '^Project Parameters$' || fatal "Enter on $what did not close the editor"
  no_selector "Enter on $what"
  echo "Enter on $what closed the editor"
}
reopen() {
  editor="$(key_window "$main_id" F4 '^Project Parameters$')" || fatal "F4 opened no parameters editor"
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
}

# The focus is on the tab bar, the Colours tab showing: back past Apply and Cancel to OK.
enter_closes "the focused OK of the Colours tab" shift+Tab shift+Tab shift+Tab

# Shown again on the Colours tab, the focus on OK: on to the tab bar, back to the Layout tab,
# and on past Select Vehicle, the five boxes and the first segment to the guidance options
# ("Unguided Aisles"); Down clicks "Rail Guided".
reopen
xdotool key --clearmodifiers Tab Tab Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab \
  Tab Tab Tab Tab Tab Tab Tab Tab Down
shoot_settled "$editor" "$out/rail-guided.png" 0 drawn || fatal "the editor did not settle on Rail Guided"
xdotool key --clearmodifiers Return
shoot_settled "$editor" "$out/rail-guided-enter.png" 0 drawn || fatal "the editor did not settle after Enter"
# Down reaches the option only where Enter opened nothing: "Wire Guided" is clicked.
xdotool key --clearmodifiers Down
_wire_guided() {
  grab "$editor" "$out/wire-guided.png" &&
    awk -v c="$(pixels_changed "$out/rail-guided-enter.png" "$out/wire-guided.png")" 'BEGIN { exit !(c + 0 > 20) }'
}
wait_until _wire_guided || fatal "Enter on Rail Guided took the next key from the editor"
no_selector "Enter on Rail Guided"
echo "Enter on Rail Guided did nothing"
# On past the column options to OK.
enter_closes "the focused OK of the Layout tab" Tab Tab

# Shown again on the Layout tab, the focus on OK: on to Cancel.
reopen
enter_closes "the focused Cancel of the Layout tab" Tab

# Escape is Cancel: the editor goes away, the program stays.
reopen
xdotool key --clearmodifiers Escape
wait_gone '^Project Parameters$' || fail "Escape did not close the editor"
kill -0 "$program" 2>/dev/null || fail "the program ended"

[ "$failed" = 0 ] || exit 1
echo "ok"
