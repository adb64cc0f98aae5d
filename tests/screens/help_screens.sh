#!/usr/bin/env bash
# The help page window and the About box in the real program, on a private X server: F1 in the
# main window opens the contents page (editable, so with its toolbar), Escape closes it, and
# Help > About shows the About box. Each is kept as a screenshot for a person to look at, and
# each must show what it is made of: the page's red heading and the toolbar's boxes, the About
# box's picture and its OK button in the yellow of the focus.
# Usage: help_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server help-screens xwininfo xwd convert xdotool

# A user who has run the program before, with a help folder of their own holding the main
# window's contents page.
mkdir -p "$home/help"
"$bin/bym-make-project" "$home/unused.bym" --setting "Help File Path=$home/help"
# A help window wide enough for its toolbar's three boxes.
printf '[HelpSettings]\nMainLeft=900\nMainTop=900\nMainWidth=11700\nMainHeight=7200\n' \
  >>"$XDG_CONFIG_HOME/Baymora/Baymora.ini"
cat >"$home/help/Baymora-1.byq" <<'EOF'
{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil Liberation Sans;}{\f1\fnil Liberation Serif;}}
{\colortbl ;\red200\green0\blue0;\red0\green0\blue160;}
\pard\qc\f1\fs40\b\cf1 Baymora Help\b0\cf0\par
\pard\f0\fs22 Welcome to the design of pallet racking. This page is a help page: \b bold\b0 , \i italic\i0 , \ul underlined\ulnone\~and \cf2 blue\cf0  text.\par
\pard\li720\fi-360\tx720 1.\tab Describe the storage area.\par
\pard\li720\fi-360\tx720 2.\tab Choose the equipment.\par
\pard\li720\fi-360\tx720 3.\tab Look at the layout and the reports.\par
\pard\qr\f1\fs18\i caf\'e9 \'80 \u916?\par}
EOF

# Keeps a screenshot of a window once two in a row are nearly the same (it has finished drawing;
# a blinking caret and the status bar's clock may still change).
shoot() {
  shoot_settled "$1" "$out/$2.png" 400 || { echo "no steady screenshot of $2"; exit 1; }
}
# The share of a picture's pixels close to a colour (R,G,B), as a fraction.
share() {
  convert "$out/$1.png" -fuzz 12% -fill "rgb(1,2,3)" +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -fill black -opaque "rgb(1,2,3)" -colorspace gray -format '%[fx:mean]' info:
}
# At least `least` of the picture in the colour (the blue word of the page is small).
expect_some() {
  local name="$1" what="$2" colour="$3" least="${4:-0.0005}" value
  value=$(share "$name" "$colour")
  if awk -v v="$value" -v least="$least" 'BEGIN { exit !(v > least) }'; then
    echo "$name: $what present ($value)"
  else
    fail "$name: no $what (share $value)"
  fi
}

"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window"
shoot_settled "$main" "$out/main.png" 0 drawn || { echo "the main window did not settle"; exit 1; }

# F1: the contents page.
xdotool windowfocus --sync "$main" key F1
help="$(wait_for_window '^ZOR Help for Baymora$')" || { echo "F1 showed no help window"; window_names .; exit 1; }
shoot "$help" help-page
expect_some help-page "red heading" "200,0,0"
expect_some help-page "blue text" "0,0,160" 0.00005
expect_some help-page "white page" "255,255,255" 0.5
xdotool windowfocus --sync "$help" key Escape
wait_gone '^ZOR Help for Baymora$' || { echo "Escape left the help window open"; exit 1; }

# Help > About: the key for the menu, then the item's (the open menu takes the second key).
xdotool windowfocus --sync "$main" key alt+h a
about="$(wait_for_window '^About Baymora$')" || { echo "Help > About showed no About box"; window_names .; exit 1; }
shoot "$about" about
expect_some about "OK button in the focus colour" "255,255,0"
expect_some about "picture's loads" "200,160,100"
xdotool windowfocus --sync "$about" key Escape
wait_gone '^About Baymora$' || { echo "Escape left the About box open"; exit 1; }

kill -0 "$program" || fatal "the program ended"
[ "$failed" = 0 ] || exit 1
echo "ok"
