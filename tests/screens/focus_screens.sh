#!/usr/bin/env bash
# Another program takes the focus from the real program and gives it back, on a private X server
# under a window manager (openbox): nothing in the program changes by it. A metric project is
# open; File > New shows the new project's parameters editor in metres. Another program's window
# (xmessage) is activated, then the editor again. File > Close accepts the editor without a
# message (lengths read as feet would be out of their limits), and the new project saved with
# File > Save holds the metric flag and the area width of 200' as 60.96 m. Each state is waited
# for, never timed.
# Usage: focus_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server focus-screens xwininfo xwd convert xdotool xmessage openbox
start_window_manager "$out/openbox.log"

project="$home/Metric.bym"
"$bin/bym-make-project" "$project" --metric --setting "ParamLeft=1500" --setting "ParamTop=1500"

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!

main_id="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
shoot_settled "$main_id" "$out/main.png" 0 drawn || fatal "the main window did not settle"

# File > New over the metric project.
editor="$(menu_item_window "$main_id" alt+f "" '^Project Parameters$')" || fatal "File > New opened no parameters editor"
shoot_settled "$editor" "$out/editor.png" 50 drawn || fatal "the editor did not settle"

# True when the window with the id (as xwininfo writes it) is the active window.
active_is() { [ "$(xdotool getactivewindow 2>/dev/null || echo 0)" = "$(($1))" ]; }
_activated() {
  xdotool windowactivate "$1" 2>/dev/null || true
  screen_bound=10 wait_until active_is "$1"
}

# It ends with the X server.
xmessage -title "Another Program" "Another program has the focus" >/dev/null 2>&1 &
other_id="$(wait_for_window '^Another Program$')" || fatal "no window of another program"
wait_until _activated "$other_id" || fatal "the other program's window did not become active"
echo "another program has the focus"
wait_until _activated "$editor" || fatal "the editor did not become active again"
echo "the editor has the focus again"

# File > Close runs OK: the editor goes, and no message comes up.
windows_before="$(_viewable_windows)"
_editor_gone() { _no_window '^Project Parameters$'; }
_closed_or_more_windows() { _editor_gone || _more_windows_than "$windows_before"; }
_try_close() {
  local _before
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
  _before="$(_viewable_windows)"
  xdotool key --clearmodifiers alt+f
  if ! screen_bound=10 wait_until _more_windows_than "$_before"; then
    xdotool key Escape
    return 1
  fi
  xdotool key c
  screen_bound=20 wait_until _closed_or_more_windows
}
wait_until _try_close || fatal "File > Close did not close the editor"
if ! _editor_gone; then
  grab root "$out/message.png" || true
  fatal "a message came up at File > Close: the lengths shown in metres were read as feet"
fi
echo "File > Close accepted the editor without a message"

# File > Save of the new project: the save dialog takes the name.
saved="$home/New.bym"
_try_save() {
  local _dialog
  _dialog="$(matching_window '^Save$')"
  if [ -z "$_dialog" ]; then
    xdotool windowfocus --sync "$main_id" 2>/dev/null || true
    xdotool key --clearmodifiers --delay 200 alt+f s
    _dialog="$(screen_bound=20 wait_for_window '^Save$')" || return 1
  fi
  xdotool windowfocus --sync "$_dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 "$saved"
  xdotool key --clearmodifiers Return
  screen_bound=30 wait_until test -s "$saved"
}
wait_until _try_save || { grab root "$out/save.png" || true; fatal "File > Save did not write the new project"; }
_saved_whole() { [ "$(stat -c %s "$saved")" -ge 3756 ]; }
wait_until _saved_whole || fatal "the new project was not written whole"

# The record: the metric flag (16 bits at byte 8) and the area width (the third double of the
# parameters, from byte 92).
metric="$(od -A n -t d2 -v -j 8 -N 2 "$saved" | tr -d ' ')"
width="$(od -A n -t f8 -v -j $((92 + 8 * 2)) -N 8 "$saved" | tr -d ' ')"
echo "saved: metric flag $metric, area width $width m"
[ "$metric" != 0 ] || fail "the new project is not metric"
awk -v w="$width" 'BEGIN { exit !(w + 0 > 60.9599 && w + 0 < 60.9601) }' || fail "the area width is not 60.96 m"
[ "$failed" = 0 ] || exit 1
