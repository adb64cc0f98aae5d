#!/usr/bin/env bash
# Starts the real program on a private X server and looks at the screen: first the splash
# window, then the main window. Screenshots are kept in the build folder for a person to see.
# Usage: startup_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null || ! command -v xwd >/dev/null; then
  echo "Xvfb, xwininfo or xwd missing: skipped"
  exit 77
fi

home="$(mktemp -d /tmp/bym-screens-XXXXXX)"
display=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$display" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  xwininfo -display "$display" -root >/dev/null 2>&1 && break
  sleep 0.1
done

export DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" TMPDIR="$home"
unset QT_QPA_PLATFORM
"$bin/Baymora" >"$out/program.log" 2>&1 &
program=$!

windows() { xwininfo -display "$display" -root -tree 2>/dev/null; }
# A window that goes away while the screen is read makes the X server refuse the read; the next
# try reads the settled screen.
shot() {
  for _ in 1 2 3 4 5; do
    xwd -display "$display" -root -silent 2>/dev/null | convert xwd:- "$out/$1.png" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

viewable() { xwininfo -display "$display" -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

seen_splash=no
for _ in $(seq 100); do
  if viewable Baymora; then
    seen_splash=yes
    sleep 0.3
    shot splash
    break
  fi
  sleep 0.05
done

seen_main=no
for _ in $(seq 100); do
  if windows | grep -q '"Baymora Version ' && ! viewable Baymora; then
    seen_main=yes
    break
  fi
  sleep 0.1
done
sleep 0.5
shot main

# A splash shot that is not one flat colour proves something was drawn on it.
colours() { convert "$out/$1.png" -format '%k' info:; }
echo "splash seen: $seen_splash, main window seen: $seen_main"
[ "$seen_splash" = yes ] || { echo "no splash window"; exit 1; }
[ "$(colours splash)" -gt 10 ] || { echo "splash screenshot is blank"; exit 1; }
[ "$seen_main" = yes ] || { echo "no main window"; windows; exit 1; }
[ "$(colours main)" -gt 10 ] || { echo "main screenshot is blank"; exit 1; }
kill -0 "$program" || { echo "program ended"; exit 1; }
echo "ok"
