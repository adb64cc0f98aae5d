# Shared by the screen tests (sourced): checks the tools, makes a private home, starts a private
# X server on a display it picks itself, and cleans everything up when the script ends.
# After `start_private_x_server NAME TOOL...`: $home, $display and the exported DISPLAY, HOME,
# XDG_* and TMPDIR are set (XDG_RUNTIME_DIR unset); a test puts the program it starts into $program.

# ---- telling what went wrong -----------------------------------------------------------------
# `fail` tells of a check that failed, and the test goes on to check the rest: it fails at its
# end (`[ "$failed" = 0 ] || exit 1`). `fatal` tells of a state the test cannot go on without,
# shows what the program wrote ($out/program.log, where the tests send its output) and ends the
# test failed at once.
failed=0
fail() {
  echo "$*"
  failed=1
}
fatal() {
  echo "$*"
  [ -f "${out:-}/program.log" ] && cat "$out/program.log"
  exit 1
}

start_private_x_server() {
  local name="$1"
  shift
  # A developer's quick run leaves the end-to-end tests out (see tests/support/testsupport.h).
  [ "${BAYMORA_SKIP_END_TO_END:-}" = 1 ] && { echo "end to end: left out (BAYMORA_SKIP_END_TO_END)"; exit 77; }
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
  done

  home="$(mktemp -d "/tmp/bym-$name-XXXXXX")"
  xvfb=""
  program=""
  watcher=""
  trap 'stop_private_x_server' EXIT

  # The server picks a free display and tells its number once it accepts clients.
  local fifo="$home/displayfd" number
  mkfifo "$fifo"
  # -noreset: a server that resets when its last client leaves refuses the next program while it
  # does, and the tests start one program after another.
  # A test may ask for a screen of another size (`screen_size`, WIDTHxHEIGHTxDEPTH).
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024x24}" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb=$!
  read -r -t "$screen_bound" number <"$fifo" || { echo "Xvfb did not start"; exit 1; }
  display=":$number"

  export DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" TMPDIR="$home"
  # No session's runtime folder of the machine's: the program's files stay in the home.
  unset XDG_RUNTIME_DIR
  unset QT_QPA_PLATFORM

  # In a sanitized build the programs the test starts write their findings into the private home,
  # where the end of the test looks for them: their own output goes to logs nobody reads. (Other
  # programs ignore these settings.)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$home/sanitizer"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$home/sanitizer"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0"
}

stop_private_x_server() {
  # The test is over: the program ends at once (asked to end, it would ask about unsaved changes
  # and store its settings), and is collected before its home goes.
  if [ -n "${program:-}" ]; then
    kill -KILL "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  [ -n "${watcher:-}" ] && kill "$watcher" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  # A sanitizer's finding in any program the test started fails the test.
  local report found=no
  for report in "$home"/sanitizer.*; do
    [ -f "$report" ] || continue
    found=yes
    cat "$report"
  done
  rm -rf "$home"
  if [ "$found" = yes ]; then
    echo "sanitizer findings (above): failed"
    exit 1
  fi
}

# ---- waiting for states ----------------------------------------------------------------------
# A screen test waits for what it looks for (a window on the screen, a picture drawn and
# settled, a window gone) and never for a fixed time. The bound is generous, so that a loaded
# machine only makes the test slower; polling keeps it quick when the state comes early.
screen_bound="${BYM_SCREEN_BOUND:-300}"
screen_poll=0.2

# Runs the command every `screen_poll` seconds until it succeeds; false when `screen_bound`
# seconds passed first.
# Its own variables, and those of the helpers below that run a test's commands, are named with
# a leading underscore so that they hide none of the test's own from the commands they run.
wait_until() {
  local _deadline=$((SECONDS + screen_bound))
  until "$@"; do
    [ "$SECONDS" -lt "$_deadline" ] || return 1
    sleep "$screen_poll"
  done
}

# The names of the top-level windows that match the extended regular expression, one a line.
window_names() {
  timeout 20 xwininfo -display "$display" -root -tree 2>/dev/null |
    sed -n 's/^ *0x[0-9a-f]* "\(.*\)": (.*/\1/p' | grep -E -- "$1" || true
}

# The id of the viewable window with exactly this name, or nothing.
window_id() {
  local id
  id="$(timeout 20 xwininfo -display "$display" -name "$1" 2>/dev/null |
    sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" || true
  [ -n "$id" ] && timeout 20 xwininfo -display "$display" -id "$id" 2>/dev/null |
    grep -q 'Map State: IsViewable' && echo "$id"
  return 0
}

# The id of the first viewable window whose name matches the regular expression, or nothing.
matching_window() {
  local name id
  while IFS= read -r name; do
    id="$(window_id "$name")"
    [ -n "$id" ] && { echo "$id"; return 0; }
  done < <(window_names "$1")
  return 0
}

_found_window=""
# Done when the window is there, or when the program the test started has ended (it will not
# show one any more).
_window_found() {
  _found_window="$(matching_window "$1")"
  [ -n "$_found_window" ] || { [ -n "${program:-}" ] && ! kill -0 "$program" 2>/dev/null; }
}
# Waits for a viewable window whose name matches the regular expression and prints its id;
# false when none came within the bound or the program ended first.
wait_for_window() {
  _found_window=""
  wait_until _window_found "$1" && [ -n "$_found_window" ] || return 1
  echo "$_found_window"
}

_no_window() { [ -z "$(matching_window "$1")" ]; }
# Waits until no viewable window's name matches; false when one is still there after the bound.
wait_gone() { wait_until _no_window "$1"; }

# ---- opening windows with the keyboard -------------------------------------------------------
# A key sent while the program is busy can be lost; these helpers try again until the window
# they wait for comes.

_viewable_windows() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | wc -l; }
_more_windows_than() { [ "$(_viewable_windows)" -gt "$1" ]; }

_opened_window=""
_try_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers "$2"
  _opened_window="$(screen_bound=20 wait_for_window "$3")"
}
# Presses KEY in window ID and prints the id of the window, named to match REGEX, that it
# brings up; false when none came within the bound.
# Usage: key_window ID KEY REGEX
key_window() {
  _opened_window=""
  wait_until _try_key "$@" && [ -n "$_opened_window" ] || return 1
  echo "$_opened_window"
}

_try_menu_item() {
  local _before
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  _before="$(_viewable_windows)"
  xdotool key --clearmodifiers "$2"
  # The menu is open once it is a window on the screen; then the keys go to it.
  if screen_bound=10 wait_until _more_windows_than "$_before"; then
    xdotool key $3 Return
    _opened_window="$(screen_bound=20 wait_for_window "$4")" && return 0
  fi
  xdotool key Escape Escape
  return 1
}
# Chooses a menu item of window ID with the keyboard: MENU_KEY (Alt and the menu's letter) opens
# the menu with its first item highlighted, KEYS move to the item ("" for the first, "Up" for the
# last) and Return chooses it. Prints the id of the window, named to match REGEX, that the item
# brings up; a try whose keys were lost is closed and made again. False when none came.
# Usage: menu_item_window ID MENU_KEY KEYS REGEX
menu_item_window() {
  _opened_window=""
  wait_until _try_menu_item "$@" && [ -n "$_opened_window" ] || return 1
  echo "$_opened_window"
}

# File > New (the File menu's first item) in main window ID: the parameters editor opens over the
# new project, and Escape closes it unchanged. False, with what went wrong, when either did not.
# Usage: new_project_from_menu ID
new_project_from_menu() {
  local _editor
  _editor="$(menu_item_window "$1" alt+f "" '^Project Parameters$')" || { echo "File > New opened no parameters editor"; return 1; }
  xdotool windowfocus --sync "$_editor" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  wait_gone '^Project Parameters$' || { echo "Escape did not close the parameters editor"; return 1; }
}

# A screenshot of a window (or of the whole screen for "root") into a PNG file.
grab() {
  if [ "$1" = root ]; then
    timeout 30 xwd -display "$display" -root -silent 2>/dev/null | convert xwd:- "$2" 2>/dev/null
  else
    timeout 30 xwd -display "$display" -id "$1" -silent 2>/dev/null | convert xwd:- "$2" 2>/dev/null
  fi
}

# How many pixels two pictures of one size differ in; nothing when they cannot be compared.
pixels_changed() {
  local changed
  changed="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  changed="${changed%% *}"
  [[ "$changed" =~ ^[0-9.e+]+$ ]] && echo "$changed"
  return 0
}

_settled_shot() {
  local _file="$2" _previous="$2.previous.png" _changed
  grab "$1" "$_file" || return 1
  [ -f "$_previous" ] && _changed="$(pixels_changed "$_file" "$_previous")" || _changed=""
  cp "$_file" "$_previous"
  [ -n "$_changed" ] && awk -v c="$_changed" -v t="$3" 'BEGIN { exit !(c + 0 <= t) }' || return 1
  [ -z "$4" ] || "$4" "$_file"
}
# Keeps a screenshot of a window (or "root") in FILE once the window has finished drawing: two
# screenshots in a row alike (at most TOLERANCE pixels apart, for a blinking caret or a clock)
# and, when a CHECK is named, the check passing on the file (a function that looks for what the
# window draws once it is painted). False when the bound passed first; the last screenshot stays.
# Usage: shoot_settled ID FILE [TOLERANCE [CHECK]]
shoot_settled() {
  local _status=0
  rm -f "$2.previous.png"
  wait_until _settled_shot "$1" "$2" "${3:-0}" "${4:-}" || _status=1
  rm -f "$2.previous.png"
  return "$_status"
}

# The share of a picture's pixels in one colour "R,G,B", as a fraction.
colour_share() {
  convert "$1" -fill "rgb(1,2,3)" +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -fill black -opaque "rgb(1,2,3)" -colorspace gray -format '%[fx:mean]' info:
}

# True when a picture is more than one flat colour: something was drawn on it.
drawn() { [ -f "$1" ] && [ "$(convert "$1" -format '%k' info: 2>/dev/null || echo 0)" -gt 10 ]; }

# The box of a project's area on a screenshot of its plan, from the area's green outline:
# "W H +X +Y", nothing when there is none. Its size gives the plan's scale on the screen.
area_box() { convert "$1" -fuzz 10% -fill black +opaque "rgb(0,255,0)" -trim -format '%w %h %X %Y' info: 2>/dev/null || true; }
# True when a screenshot shows a plan drawn: its area's outline is wider than a few pixels.
plan_drawn() {
  local _w
  read -r _w _ < <(area_box "$1")
  [ "${_w:-0}" -gt 200 ]
}

_watcher_listens() {
  xprop -display "$display" -root -f _BYM_WATCHER 8s -set _BYM_WATCHER listening 2>/dev/null || return 1
  grep -q "_BYM_WATCHER" "$1"
}
# Writes every top-level window created, mapped, unmapped or destroyed from now on into FILE as
# xev reports it, and returns once the watcher listens. The X server queues the events for the
# watcher, so a window that is on the screen for a moment only is seen however slow the machine.
watch_top_level_windows() {
  stdbuf -oL xev -display "$display" -root -event substructure -event property >"$1" 2>&1 &
  watcher=$!
  wait_until _watcher_listens "$1" || { echo "the window watcher did not start"; exit 1; }
}

# The window manager's frame around a window (its title bar): "LEFT RIGHT TOP BOTTOM".
frame_extents() {
  timeout 20 xprop -display "$display" -id "$1" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p'
}
# A window with its frame: "W H X Y".
framed() {
  local left right top bottom
  read -r left right top bottom <<<"$(frame_extents "$1")"
  timeout 20 xwininfo -display "$display" -id "$1" |
    awk -v l="${left:-0}" -v r="${right:-0}" -v t="${top:-0}" -v b="${bottom:-0}" \
      '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
       END {print w + l + r, h + t + b, x - l, y - t}'
}

_placed_before=""
_framed_and_still() {
  local _now
  [ -n "$(frame_extents "$1")" ] || return 1
  _now="$(framed "$1")"
  if [ -z "$_now" ] || [ "$_now" != "$_placed_before" ]; then
    _placed_before="$_now"
    return 1
  fi
  [ -z "$2" ] || "$2" "$1"
}
# Waits until the window manager has framed window ID and the window stays where it is (its frame
# told, and its place and size, frame included, the same at two polls in a row) and, when a CHECK
# is named, the check passes on the window's id. On a busy machine the window manager frames and
# places a window, and the program places it again, well after the window is on the screen.
# False when the bound passed first.
# Usage: wait_placed ID [CHECK]
wait_placed() {
  _placed_before=""
  wait_until _framed_and_still "$1" "${2:-}"
}

_wm_running() { timeout 20 xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Starts a window manager (openbox) on the private X server, its output into LOG, and returns once
# it manages the screen; it ends with the X server.
start_window_manager() {
  openbox --sm-disable >"$1" 2>&1 &
  wm=$!
  wait_until _wm_running || { echo "openbox did not start"; cat "$1"; exit 1; }
}

_program_gone() { ! kill -0 "$program" 2>/dev/null; }
# Ends the program the test started: asked first, and for good when it does not end in time.
stop_program() {
  [ -n "${program:-}" ] || return 0
  kill "$program" 2>/dev/null || true
  local screen_bound=20
  wait_until _program_gone || kill -9 "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
}
