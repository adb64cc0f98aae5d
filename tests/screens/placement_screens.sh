#!/usr/bin/env bash
# Where windows open and where the user's moves leave them, under a window manager (openbox) on a
# private X server. The modal windows that open centred on their owner (the print output set-up
# over the project window it prints, the printer chooser over a report, the equipment selector
# over the parameters editor, each from its bym-show-* stand-in) open with their centre on the
# owner's; the chooser is a tool window that may be neither minimised nor maximised. The help
# window and the main window of the real program, moved past the screen's left edge with Alt
# and the mouse, stay there, also after they are minimised and restored. Screenshots of the
# screen are kept for a person to look at.
# Usage: placement_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server placement-screens xwininfo xwd convert compare xdotool xprop openbox

start_window_manager "$out/openbox.log"

mkdir -p "$home/help"
printf '{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Liberation Sans;}}\\f0\\fs20 Help page.\\par}\n' >"$home/help/Baymora-1.byq"
project="$home/Placed.bym"
"$bin/bym-make-project" "$project" --setting "Help File Path=$home/help" --setting "Equipment File Path=$home"

# ---- opening centred on the owner ----------------------------------------------------------

# True when window CHILD's frame has its centre within 2 pixels of window OWNER's.
_centred_on() {
  local cw ch cx cy ow oh ox oy
  read -r cw ch cx cy <<<"$(framed "$1")"
  read -r ow oh ox oy <<<"$(framed "$2")"
  [ -n "$cw" ] && [ -n "$ow" ] || return 1
  centre_offset="$((cx + cw / 2 - ox - ow / 2)) $((cy + ch / 2 - oy - oh / 2))"
  local dx="${centre_offset% *}" dy="${centre_offset#* }"
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
centre_offset=""

# Starts a stand-in that opens window CHILD (named to match) over window OWNER, and checks that
# the child, once placed, is centred on its owner.
# Usage: opens_centred NAME OWNER CHILD COMMAND...
opens_centred() {
  local name="$1" owner_name="$2" child_name="$3" owner child
  shift 3
  "$@" >"$out/$name.log" 2>&1 &
  program=$!
  owner="$(wait_for_window "^$owner_name\$")" || fatal "$name: no window \"$owner_name\""
  child="$(wait_for_window "^$child_name\$")" || fatal "$name: no window \"$child_name\""
  wait_placed "$child" || fail "$name: the window did not settle"
  wait_placed "$owner" || fail "$name: its owner did not settle"
  grab root "$out/$name.png" || true
  if _centred_on "$child" "$owner"; then
    echo "$name: centred on its owner (off by $centre_offset)"
  else
    fail "$name: not centred on its owner: $(framed "$child") over $(framed "$owner") (off by $centre_offset)"
  fi
  opened="$child"
}
opened=""

opens_centred setup Project "Printer Output Setup for PDF File" "$bin/bym-show-printing" "$project" setup
stop_program
opens_centred chooser "Chooser Owner" "Select The Printer" "$bin/bym-show-printing" chooser
# The window's type, and the functions and decorations it asks the window manager for
# (_MOTIF_WM_HINTS: flags, functions, decorations; minimise 0x8 and maximise 0x10 among the
# functions, their buttons 0x20 and 0x40 among the decorations). Openbox draws its own buttons
# whatever a window asks.
types="$(timeout 20 xprop -display "$display" -id "$opened" _NET_WM_WINDOW_TYPE)"
[[ "$types" == *_NET_WM_WINDOW_TYPE_UTILITY* ]] && echo "chooser: a tool window" || fail "chooser: not a tool window: $types"
read -r _ functions decorations _ <<<"$(timeout 20 xprop -display "$display" -id "$opened" _MOTIF_WM_HINTS |
  sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\).*/\1 \2 \3/p')"
if [ -n "${functions:-}" ] && (((functions & 0x18) == 0 && (decorations & 0x60) == 0)); then
  echo "chooser: asks for neither minimise nor maximise (functions $functions, decorations $decorations)"
else
  fail "chooser: asks for minimise or maximise (functions ${functions:-none}, decorations ${decorations:-none})"
fi
stop_program
opens_centred selector "Selector Owner" "Select Equipment Type" "$bin/bym-show-selector" 1
stop_program

# ---- the user's own moves ------------------------------------------------------------------

# The left edge of window ID's frame.
frame_left() {
  local x
  read -r _ _ x _ <<<"$(framed "$1")"
  echo "$x"
}

# Whether window ID's frame has its left edge at X or further left.
_frame_past() { [ "$(frame_left "$1")" -le "$2" ]; }

# Moves window ID with Alt and the mouse so that its frame's left edge comes a third of its width
# past the screen's left edge; then checks that it stays there, and after it is minimised and
# restored.
# Usage: moved_past_the_edge NAME ID REGEX
moved_past_the_edge() {
  local name="$1" id="$2" regex="$3" w h x y target grab_x grab_y
  wait_placed "$id" || fail "$name: did not settle before the move"
  read -r w h x y <<<"$(framed "$id")"
  target=$((-w / 3))
  grab_x=$((x + w / 2))
  grab_y=$((y + h / 2))
  xdotool mousemove --sync "$grab_x" "$grab_y"
  xdotool keydown alt mousedown 1
  xdotool mousemove --sync $((grab_x - 20)) "$grab_y"
  xdotool mousemove --sync $((grab_x + target - x)) "$grab_y"
  # The button is let go once the frame has come there: a window manager slow to take the drag
  # (a loaded machine) that sees the button up when it gets to the drag drops the move.
  screen_bound=60 wait_until _frame_past "$id" $((target / 2)) || true
  xdotool mouseup 1 keyup alt
  wait_placed "$id" || fail "$name: did not settle after the move"
  x="$(frame_left "$id")"
  if [ "$x" -le $((target / 2)) ]; then
    echo "$name: moved to x = $x"
  else
    fail "$name: at x = $x after the move to $target"
  fi
  # Minimised (the window leaves the screen) and restored (back on it, painted again).
  xdotool windowminimize --sync "$id"
  wait_gone "$regex" || fail "$name: not minimised"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowmap --sync "$id"
  id="$(wait_for_window "$regex")" || fatal "$name: not restored"
  shoot_settled "$id" "$out/$name-restored.png" 400 drawn || fail "$name: not painted after the restore"
  wait_placed "$id" || fail "$name: did not settle after the restore"
  grab root "$out/$name-screen.png" || true
  x="$(frame_left "$id")"
  if [ "$x" -le $((target / 2)) ]; then
    echo "$name: still at x = $x after minimise and restore"
  else
    fail "$name: back at x = $x after minimise and restore"
  fi
}

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
shoot_settled "$main" "$out/main.png" 400 drawn || fatal "the main window did not settle"
help="$(key_window "$main" F1 '^ZOR Help for Baymora$')" || fatal "F1 showed no help window"
moved_past_the_edge help "$help" '^ZOR Help for Baymora$'
help="$(wait_for_window '^ZOR Help for Baymora$')" || fatal "the help window went"
# Escape closes it; a key sent while the program is busy may be lost, and is sent again.
_escape_closes() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  screen_bound=10 wait_gone '^ZOR Help for Baymora$'
}
wait_until _escape_closes "$help" || fatal "Escape left the help window open"
moved_past_the_edge main "$main" '^Baymora Version '

kill -0 "$program" 2>/dev/null || fatal "the program ended"
[ "$failed" -eq 0 ] || exit 1
echo "ok"
