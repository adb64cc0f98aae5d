#!/usr/bin/env bash
# Opens the Options window in the real program through Tools > Customize, on a private X server,
# over a metric project and a table file of a few rows, and keeps a screenshot of each of its
# four tabs for a person to look at. Each must show something drawn, and each tab must look
# different from the others.
# Usage: options_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server options-screens xwininfo xwd convert compare xdotool

# The table file, written record by record from its layout (1028-byte records, little-endian).
tables="$home/tables"
mkdir -p "$tables"
/usr/bin/python3 - "$tables/CompTable.FIL" <<'PY'
import struct, sys
def record(name, kind, ident, capacity, lengths, double_deep=0):
    r = bytearray(b' ' * 1028)
    r[0:30] = name.encode('cp1252').ljust(30)
    r[30:36] = struct.pack('<hi', kind, ident)
    r[36:48] = bytes(12)
    r[48:52] = struct.pack('<f', capacity)
    for start in (52, 100, 148):
        r[start:start + 48] = bytes(48) if start == 52 else bytes(12) + b' ' * 36
    r[76:78] = bytes(2)
    r[78:100] = b' ' * 22
    r[148:164] = bytes(16)
    if kind == 1:
        r[52:76] = struct.pack('<6f', *lengths)
        r[76:78] = struct.pack('<h', double_deep)
    elif kind == 2:
        r[100:112] = struct.pack('<3f', *lengths)
    elif kind == 3:
        r[148:164] = struct.pack('<4f', *lengths)
    return bytes(r)
rows = [
    record('Counterbalance truck', 1, 1, 2500, (3.6576, 3.6576, 0, 0.1524, 1.2192, 1.016)),
    record('Reach truck', 1, 2, 1600, (2.8, 3.2, 0.15, 0.1, 1.2, 1.0)),
    record('Double deep reach', 1, 3, 1400, (3.0, 3.3, 0.15, 0.1, 1.2, 1.0), -1),
    record('Beam 2700 x 110', 2, 4, 2000, (2.7, 0.05, 0.11)),
    record('Beam 3600 x 130', 2, 5, 2800, (3.6, 0.05, 0.13)),
    record('Frame 1100 x 6000', 3, 6, 12000, (1.1, 0.09, 6.0, 0.075)),
    record('Frame 900 x 8000', 3, 7, 15000, (0.9, 0.1, 8.0, 0.075)),
    record('', -1, 0, 0, ()),
]
open(sys.argv[1], 'wb').write(b''.join(rows))
PY

logo="$home/logo.png"
convert -size 180x60 xc:navy -fill gold -draw "rectangle 10,10 170,50" "$logo"

project="$home/Screen Test.bym"
"$bin/bym-make-project" "$project" --metric \
  --setting "Equipment File Path=$tables" --setting "User Name=Screen Tester" \
  --setting "Company Name=Baymora Racking Ltd" --setting "Company Logo File=$logo" \
  --setting "OptionsLeft=300" --setting "OptionsTop=300" --setting "OptionsWidth=15000" --setting "OptionsHeight=9000"

"$bin/Baymora" "$project" >"$out/program.log" 2>&1 &
program=$!

same() { [ "$(pixels_changed "$out/$1.png" "$out/$2.png")" = "0" ]; }

main_id="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
# The project is drawn once the main window's picture stops changing.
shoot_settled "$main_id" "$out/main.png" 0 drawn || { echo "the main window did not settle"; exit 1; }

# Tools > Customize, the last item of the Tools menu.
options="$(menu_item_window "$main_id" alt+t Up '^Options$')" || fatal "no Options window"
xdotool windowfocus --sync "$options" 2>/dev/null || true
# A click on a cell of the second row: the cell editor's box comes over it, and the focus is on
# the tabs' pages, where Ctrl+Tab turns to the next tab.
xdotool mousemove --window "$options" 200 100 click 1

names=(equipment load-beams end-frames user-information)
# Unlike the tab before in more than a caret's blink: the new tab is on show.
unlike_previous() { [ -z "$previous" ] || awk -v c="$(pixels_changed "$out/$previous.png" "$1")" 'BEGIN { exit !(c + 0 > 500) }'; }
previous=""
for tab in 0 1 2 3; do
  name="options-${names[$tab]}"
  # Wait until the tab is drawn and settled (the cell editor's caret may blink), and unlike the
  # tab before.
  shoot_settled "$options" "$out/$name.png" 50 unlike_previous || echo "$name did not settle"
  colours=$(convert "$out/$name.png" -format '%k' info: 2>/dev/null || echo 0)
  echo "$name: $colours colours"
  [ "$colours" -gt 10 ] || fail "$name shows nothing"
  if [ -n "$previous" ] && same "$previous" "$name"; then fail "$name looks like the tab before"; fi
  previous="$name"
  [ "$tab" -lt 3 ] && xdotool key --clearmodifiers ctrl+Tab
done
[ "$failed" = 0 ] || exit 1
echo "ok"
