#!/usr/bin/env bash
# What a new user finds, in the real program on a private X server, with the help pages and the
# equipment table the build put beside the program (no folder chosen, so the program looks
# there): F1, Help > Glossary and Help > Display Welcome each show a page, with no message that
# it is missing; in a new project's parameters editor, Select Vehicle lists the starting
# equipment types, and choosing one fills the editor's boxes. Each is kept as a screenshot for a
# person to look at.
# Usage: startingfiles_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"
for file in Baymora-1.byq Baymora-Glossary.byq Baymora-Welcome.byq CompTable.FIL; do
  [ -f "$bin/$file" ] || { echo "the build put no $file beside the program"; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server starting-files xwininfo xwd convert compare xdotool

# A user who has run the program before, with the windows where the test looks for them.
"$bin/bym-make-project" "$home/unused.bym" --setting "ParamLeft=600" --setting "ParamTop=600"
printf '[HelpSettings]\nMainLeft=900\nMainTop=900\nMainWidth=11700\nMainHeight=9000\n' \
  >>"$XDG_CONFIG_HOME/Baymora/Baymora.ini"

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
shoot_settled "$main" "$out/main.png" 0 drawn || { echo "the main window did not settle"; exit 1; }

# The share of a screenshot's pixels that are dark: the page's text.
dark_share() {
  convert "$1" -colorspace gray -threshold 50% -negate -format '%[fx:mean]' info:
}

# A help page opened by the command after its name: its window, no message, text on a white page.
show_page() {
  local name="$1" help share
  shift
  help="$("$@" '^ZOR Help for Baymora$')" || { echo "$name: no help window"; window_names .; failed=1; return; }
  shoot_settled "$help" "$out/$name.png" 400 || fail "$name: no steady screenshot"
  if [ -n "$(matching_window '^Baymora$')" ]; then fail "$name: a message came up"; fi
  share=$(dark_share "$out/$name.png")
  echo "$name: dark share $share"
  awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "$name: no text on the page"
  xdotool windowfocus --sync "$help" key Escape
  wait_gone '^ZOR Help for Baymora$' || { echo "$name: Escape left the help window open"; exit 1; }
}
show_page help-contents key_window "$main" F1
show_page help-glossary menu_item_window "$main" alt+h Down
show_page help-welcome menu_item_window "$main" alt+h "Down Down"

# F4 without a project: a new project and its parameters editor.
editor="$(key_window "$main" F4 '^Project Parameters$')" || fatal "no parameters editor"
xdotool windowfocus --sync "$editor" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+Tab
shoot_settled "$editor" "$out/editor-before.png" 50 drawn || echo "the Layout Information tab did not settle"

# Select Vehicle, the first control of the tab: the selector lists the equipment types.
selector=""
open_selector() {
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
  xdotool mousemove --window "$editor" 130 104 click 1
  selector="$(screen_bound=20 wait_for_window '^Select Equipment Type$')"
}
wait_until open_selector || { echo "no equipment selector"; window_names .; exit 1; }
shoot_settled "$selector" "$out/selector.png" 0 drawn || fail "the selector did not settle"
# A double click on the second row (the counterbalance truck of 12' aisles) chooses it.
xdotool mousemove --window "$selector" 150 53 click --repeat 2 --delay 100 1
wait_gone '^Select Equipment Type$' || { echo "the selector stayed open"; exit 1; }

unlike_before() { awk -v c="$(pixels_changed "$out/editor-before.png" "$1")" 'BEGIN { exit !(c + 0 > 200) }'; }
shoot_settled "$editor" "$out/editor-after.png" 50 unlike_before || fail "choosing a vehicle changed nothing"

xdotool windowfocus --sync "$editor" key --clearmodifiers Escape
wait_gone '^Project Parameters$' || fail "Escape did not close the editor"
kill -0 "$program" 2>/dev/null || fail "the program ended"
[ "$failed" = 0 ] || exit 1
echo "ok"
