#!/usr/bin/env bash
# Opens the project parameters editor in the real program with F4 over a project, on a private X
# server under a window manager (openbox), and keeps a screenshot of each of its five tabs for a
# person to look at. Each must show something drawn and look unlike the tab before; the last one
# must show the rack-section preview in the project's racking colour. Then Enter, with no button
# of the editor a default one: on the focused OK of another tab than Layout it closes the editor;
# on the guidance option "Rail Guided" it does nothing (the next key, Down, still reaches the
# option); on the focused OK and Cancel of the Layout tab it closes the editor; the equipment
# selector never comes up. Escape closes the editor. Last, in a new start on the Load tab: 5'
# typed as the default load height, the Help menu opened with the mouse and closed with Escape,
# then a click on OK, and the project saved holds 5' as each of its twenty level heights. Each
# state is waited for, never timed.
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

# The focus is on the first box of the Colours tab, which is showing: back past the tab bar,
# Apply and Cancel to OK.
enter_closes "the focused OK of the Colours tab" shift+Tab shift+Tab shift+Tab shift+Tab

# Shown again on the Colours tab, the focus on its first box again: back to the tab bar, back to
# the Layout tab, and on past Select Vehicle, the five boxes and the first segment to the guidance
# options ("Unguided Aisles"); Down clicks "Rail Guided".
reopen
xdotool key --clearmodifiers shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab \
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

# Shown again on the Layout tab, the focus in its first box: back past Select Vehicle, the tab bar
# and Apply to Cancel.
reopen
enter_closes "the focused Cancel of the Layout tab" shift+Tab shift+Tab shift+Tab shift+Tab

# Escape is Cancel: the editor goes away, the program stays.
reopen
xdotool key --clearmodifiers Escape
wait_gone '^Project Parameters$' || fail "Escape did not close the editor"
kill -0 "$program" 2>/dev/null || fail "the program ended"

# ---- the default load height after the menu bar -------------------------------------------------
# A new program on a project whose editor opens on the Load tab, the focus on its first box: Tab
# twice reaches "Default load height", where 5' is typed. The Help menu opened with the
# mouse and closed with Escape leaves the keyboard in the menu bar; then a click on OK. The project
# saved afterwards holds 5' (1.524 m) as its default load height and as each of its twenty level
# heights, which were 4' 6". The program before it ends at once: nothing it keeps counts here.
kill -KILL "$program"
wait "$program" 2>/dev/null || true
levels="$home/Levels.bym"
"$bin/bym-make-project" "$levels" --setting "ParamLeft=1500" --setting "ParamTop=1500" \
  --setting "frmProjectParameters-SSTAB1-LastValue=3"
"$bin/Baymora" "$levels" >>"$out/program.log" 2>&1 &
program=$!
main_id="$(wait_for_window '^Baymora Version ')" || fatal "no main window on the levels' project"
shoot_settled "$main_id" "$out/levels-main.png" 0 drawn || fatal "the main window did not settle on the levels' project"
editor="$(key_window "$main_id" F4 '^Project Parameters$')" || fatal "F4 opened no parameters editor on the levels' project"
# The pointer rests where it shows no tooltip window.
xdotool mousemove --sync 1279 1023
xdotool windowfocus --sync "$editor" 2>/dev/null || true
shoot_settled "$editor" "$out/levels-editor.png" 50 drawn || fatal "the editor did not settle on the Load tab"
# A window's upper left corner on the screen: "X Y".
corner() {
  timeout 20 xwininfo -display "$display" -id "$1" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}
read -r ex ey < <(corner "$editor")
read -r ew eh < <(timeout 20 xwininfo -display "$display" -id "$editor" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

# The top-level windows on show, one id a line.
shown_windows() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | sort; }
# True when a window not among BEFORE is on show right below the editor's menu bar: one of the
# editor's menus, whose id is then in $opened_menu.
opened_menu=""
_menu_opened() {
  local _id _x _y
  for _id in $(comm -13 <(echo "$1") <(shown_windows)); do
    read -r _x _y < <(corner "$_id")
    if [ "$_x" -ge "$ex" ] && [ "$_x" -lt $((ex + ew)) ] && [ "$_y" -gt "$ey" ] && [ "$_y" -lt $((ey + 60)) ]; then
      opened_menu="$_id"
      return 0
    fi
  done
  return 1
}
_menu_closed() { ! shown_windows | grep -qx "$opened_menu"; }
# Where the Help menu's title is: its menu opens right below it. Alt+H opens it, and Escape twice
# closes it and gives the keyboard back to the first box. The second Escape waits until the menu is
# gone: sent at once, it can reach the closing menu, which holds the keyboard until it is gone,
# and leave the keyboard in the menu bar.
before="$(shown_windows)"
xdotool key --clearmodifiers alt+h
wait_until _menu_opened "$before" || fatal "Alt+H opened no Help menu in the editor"
read -r help_x help_y < <(corner "$opened_menu")
xdotool key Escape
wait_until _menu_closed || fatal "Escape did not close the Help menu"
xdotool key Escape
# Where OK is: the first of the three buttons in the strip along the editor's bottom edge, which
# holds nothing else.
read -r bw bh bx by < <(convert "$out/levels-editor.png" -crop "${ew}x36+0+$((eh - 36))" +repage -fuzz 10% -trim \
  -format '%w %h %X %Y\n' info:)
ok_x=$((ex + ${bx#+} + 20))
ok_y=$((ey + eh - 36 + ${by#+} + bh / 2))
echo "Help menu below ${help_x},${help_y}; the buttons ${bw}x${bh} from ${bx#+},$((eh - 36 + ${by#+})) in the editor"

xdotool key --clearmodifiers Tab Tab
xdotool type --delay 100 "5'"
shoot_settled "$editor" "$out/levels-typed.png" 50 drawn || fatal "the editor did not settle after 5' was typed"
before="$(shown_windows)"
xdotool mousemove --sync $((help_x + 10)) $((help_y - 8)) click 1
wait_until _menu_opened "$before" || fatal "a click on Help opened no menu"
xdotool key Escape
wait_until _menu_closed || fatal "Escape did not close the Help menu opened with the mouse"
xdotool mousemove --sync "$ok_x" "$ok_y" click 1
wait_gone '^Project Parameters$' || fatal "the click on OK did not close the editor"

# File > Save, until the project file is written anew.
stamp="$(stat -c '%i %y' "$levels")"
_saved() { [ "$(stat -c '%i %y' "$levels")" != "$stamp" ]; }
_try_save() {
  xdotool windowfocus --sync "$main_id" 2>/dev/null || true
  xdotool key --clearmodifiers --delay 200 alt+f s
  screen_bound=20 wait_until _saved
}
wait_until _try_save || fatal "File > Save did not write the project"
# The record's parameters are doubles from byte 92: the default load height is the 23rd, the
# level heights the 38th to the 57th.
heights="$(od -A n -t f8 -v -j $((92 + 8 * 22)) -N 8 "$levels") $(od -A n -t f8 -v -j $((92 + 8 * 37)) -N 160 "$levels")"
echo "saved default and level heights (m):" $heights
awk -v h="$heights" 'BEGIN { n = split(h, v, " "); ok = n == 21; for (i = 1; i <= n; i++) ok = ok && v[i] > 1.5239 && v[i] < 1.5241; exit !ok }' ||
  fail "after the menu bar and a click on OK the saved heights are not all 5' (1.524 m)"

kill -0 "$program" 2>/dev/null || fail "the program ended"
[ "$failed" = 0 ] || exit 1
echo "ok"
