#!/usr/bin/env bash
# Opens the project parameters editor in the real program with F4 over a project, on a private X
# server under a window manager (openbox), and keeps a screenshot of each of its five tabs for a
# person to look at. Each must show something drawn and look unlike the tab before; the last one
# must show the rack-section preview in the project's racking colour. Then Enter, with no button
# of the editor a default one: on the focused OK of another tab than Layout it closes the editor;
# on the guidance option "Rail Guided" it does nothing (the next key, Down, still reaches the
# option); on the focused OK and Cancel of the Layout tab it closes the editor; the equipment
# selector never comes up. Escape closes the editor. Opened on the Layout tab, the focus is in
# its first box, after "Select Vehicle": Enter at once moves on to the next box, and a width
# typed at once goes into the box and is saved with the project. Every opening shows exactly one
# yellow box, the focused one, however the editor was closed while the next box was being edited
# (Escape, Alt+C, Alt+O, a click on Cancel or OK), on the first tab and on the Load tab. Last, in
# a new start on the Load tab: 5' typed as the default load height, the Help menu opened with the
# mouse and closed with Escape, then a click on OK, and the project saved holds 5' as each of its
# twenty level heights. Each state is waited for, never timed.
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

# A window's upper left corner on the screen: "X Y".
corner() {
  timeout 20 xwininfo -display "$display" -id "$1" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}
# Where OK and Cancel are in the editor, from a screenshot of it: the first and the middle of the
# three buttons in the strip along its bottom edge, which holds nothing else. Sets ok_dx, cancel_dx
# and buttons_dy, from the editor's upper left corner, and bw bh bx by, the buttons' box in the strip.
find_buttons() {
  local _w _h
  read -r _w _h < <(timeout 20 xwininfo -display "$display" -id "$editor" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  read -r bw bh bx by < <(convert "$1" -crop "${_w}x36+0+$((_h - 36))" +repage -fuzz 10% -trim \
    -format '%w %h %X %Y\n' info:)
  ok_dx=$((${bx#+} + 20))
  cancel_dx=$((${bx#+} + bw / 2))
  buttons_dy=$((_h - 36 + ${by#+} + bh / 2))
}
# A click on OK or Cancel ("ok" or "cancel"); the pointer then rests where it shows no tooltip.
click_button() {
  local _x _y _dx="$ok_dx"
  [ "$1" = cancel ] && _dx="$cancel_dx"
  read -r _x _y < <(corner "$editor")
  xdotool mousemove --sync $((_x + _dx)) $((_y + buttons_dy)) click 1
  xdotool mousemove --sync 1279 1023
}

# The places of the boxes a screenshot shows in the focused box's yellow, one "WxH+X+Y" a line:
# the patches of pure yellow larger than a few pixels (the selected text inside is not yellow).
yellow_places() {
  convert "$1" -fill black +opaque "rgb(255,255,0)" -fill white -opaque "rgb(255,255,0)" \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '$NF ~ /^(srgb\(255,255,255\)|gray\(255\)|white)$/ && $4 + 0 >= 50 { print $2 }' | sort
}
yellow_boxes() { yellow_places "$1" | grep -c . || true; }
_a_box_yellow() { [ "$(yellow_boxes "$1")" -ge 1 ]; }
# Keeps a screenshot of the editor in $out/NAME.png once it has settled with a box in yellow (the
# window has the focus), and tells when more than one box is yellow. The yellow box's place is
# then in $yellow_before.
one_yellow_box() {
  local _shot="$out/$1.png" _n
  shoot_settled "$editor" "$_shot" 50 _a_box_yellow || fatal "$1: no box is yellow"
  _n="$(yellow_boxes "$_shot")"
  [ "$_n" = 1 ] || fail "$1: $_n boxes are yellow"
  yellow_before="$(yellow_places "$_shot" || true)"
}
# One box yellow, another than the one in $yellow_before: the focus moved on.
_yellow_moved() {
  local _now
  _now="$(yellow_places "$1" || true)"
  [ -n "$_now" ] && [ "$_now" != "$yellow_before" ]
}
# A screenshot of the editor in FILE shows the yellow moved on (no need to wait for it to settle).
_shot_yellow_moved() { grab "$editor" "$1" && _yellow_moved "$1"; }
# Closes the editor in one WAY: keys (Escape, alt+c, alt+o), or a click ("cancel", "ok").
close_editor() {
  case "$1" in
    cancel | ok) click_button "$1" ;;
    *) xdotool key --clearmodifiers "$1" ;;
  esac
  wait_gone '^Project Parameters$' || fatal "$1 did not close the editor"
}
# Every opening on the tab the editor opens on (named TAB in the screenshots) shows one yellow
# box, its first: closed in each way while Tab had moved the focus, and the yellow, on to the
# next box, which never had its LostFocus when a key closed the editor.
one_yellow_box_at_every_opening() {
  local tab="$1" opening="$1-opened" way
  for way in Escape alt+c alt+o cancel ok; do
    reopen
    one_yellow_box "$opening"
    xdotool key --clearmodifiers Tab
    wait_until _shot_yellow_moved "$out/$tab-moved-before-$way.png" || fatal "$tab: Tab did not move the focus on"
    close_editor "$way"
    opening="$tab-opened-after-$way"
  done
  reopen
  one_yellow_box "$opening"
  close_editor Escape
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

# ---- the Layout tab's first box --------------------------------------------------------------
# Opened on the Layout tab, the focus is in "Racking aisle width", its first box, not on "Select
# Vehicle" before it: Enter at once moves on to the next box, as Tab does, and opens no selector.
reopen
find_buttons "$out/parameters-project-information.png"
one_yellow_box layout-opened
xdotool key --clearmodifiers Return
shoot_settled "$editor" "$out/layout-enter.png" 50 _yellow_moved || fatal "Enter at once on the Layout tab did not move on"
no_selector "Enter at once on the Layout tab"
[ "$(yellow_boxes "$out/layout-enter.png")" = 1 ] || fail "after Enter on the Layout tab more than one box is yellow"
close_editor Escape
# A width typed at once, a blank in it, goes into the box (on Select Vehicle the blank would open
# the selector), and OK by its access key keeps it: the project saved below holds it.
reopen
one_yellow_box layout-opened-after-Escape
xdotool type --delay 100 "13' 6\""
shoot_settled "$editor" "$out/layout-typed.png" 50 drawn || fatal "the editor did not settle after 13' 6\" was typed"
no_selector "13' 6\" typed at once on the Layout tab"
close_editor alt+o
no_selector "13' 6\" typed at once on the Layout tab"

# ---- one yellow box at every opening, on the first tab ---------------------------------------
# Opened on the Layout tab: back past Select Vehicle to the tab bar, on to the Project Information
# tab, and closed there, where it opens next.
reopen
xdotool key --clearmodifiers shift+Tab shift+Tab ctrl+shift+Tab
close_editor Escape
one_yellow_box_at_every_opening project-information
# It opened on another tab than Layout, the one before it.
awk -v c="$(pixels_changed "$out/layout-opened.png" "$out/project-information-opened.png")" \
  'BEGIN { exit !(c + 0 > 500) }' || fail "the editor did not open on the Project Information tab"

# File > Save, until the project file is written anew.
save_project() {
  local _file="$1" _stamp
  _stamp="$(stat -c '%i %y' "$_file")"
  _saved() { [ "$(stat -c '%i %y' "$_file")" != "$_stamp" ]; }
  _try_save() {
    xdotool windowfocus --sync "$main_id" 2>/dev/null || true
    xdotool key --clearmodifiers --delay 200 alt+f s
    screen_bound=20 wait_until _saved
  }
  wait_until _try_save || fatal "File > Save did not write $_file"
}
# The record's parameters are doubles from byte 92: "parameter FILE INDEX" prints the one at INDEX.
parameter() { od -A n -t f8 -v -j $((92 + 8 * $2)) -N 8 "$1"; }
save_project "$project"
aisle="$(parameter "$project" 29)"
echo "saved racking aisle width (m): $aisle"
awk -v a="$aisle" 'BEGIN { exit !(a > 4.1147 && a < 4.1149) }' ||
  fail "the width typed at once on the Layout tab was not saved: 13' 6\" is 4.1148 m"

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
find_buttons "$out/levels-editor.png"
echo "Help menu below ${help_x},${help_y}; the buttons ${bw}x${bh} from ${bx#+},$((eh - 36 + ${by#+})) in the editor"

xdotool key --clearmodifiers Tab Tab
xdotool type --delay 100 "5'"
shoot_settled "$editor" "$out/levels-typed.png" 50 drawn || fatal "the editor did not settle after 5' was typed"
before="$(shown_windows)"
xdotool mousemove --sync $((help_x + 10)) $((help_y - 8)) click 1
wait_until _menu_opened "$before" || fatal "a click on Help opened no menu"
xdotool key Escape
wait_until _menu_closed || fatal "Escape did not close the Help menu opened with the mouse"
click_button ok
wait_gone '^Project Parameters$' || fatal "the click on OK did not close the editor"

save_project "$levels"
# The default load height is parameter 22, the level heights 37 to 56.
heights="$(parameter "$levels" 22) $(od -A n -t f8 -v -j $((92 + 8 * 37)) -N 160 "$levels")"
echo "saved default and level heights (m):" $heights
awk -v h="$heights" 'BEGIN { n = split(h, v, " "); ok = n == 21; for (i = 1; i <= n; i++) ok = ok && v[i] > 1.5239 && v[i] < 1.5241; exit !ok }' ||
  fail "after the menu bar and a click on OK the saved heights are not all 5' (1.524 m)"

# ---- one yellow box at every opening, on the Load tab -----------------------------------------
one_yellow_box_at_every_opening load-information

kill -0 "$program" 2>/dev/null || fail "the program ended"
[ "$failed" = 0 ] || exit 1
echo "ok"
