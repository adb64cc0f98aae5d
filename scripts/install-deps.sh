#!/usr/bin/env bash
# Installs the Debian packages Baymora needs to build, run and test, and only those missing.
# Quick when everything is there; needs root (or sudo) only when something is missing.
#   install-deps.sh        what the build and the tests need
#   install-deps.sh run    that, and the desktop LibreOffice Calc, in which the spreadsheet
#                          export (F11 in a report) opens its sheet for the user
# The tests use LibreOffice without a screen: its headless packages (-nogui), or the desktop ones
# when a user's machine has them (the two cannot be installed together; either serves). An
# entry "a|b" is there when a or b is installed; when neither is, a is installed.
set -euo pipefail

mode="${1:-test}"

packages=(
  # build
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts the drawings and dialogs use (metric twins of Arial and Times New Roman)
  fonts-dejavu-core fonts-liberation
  # the metrics of the standard PDF fonts, re-coded at build time for the PDF writer
  fonts-urw-base35
  # mail: the error log goes to the desktop's mail program through xdg-email
  xdg-utils
  # tests: a headless X server and screenshots, independent readers of the output files
  xvfb xauth x11-apps x11-utils imagemagick xdotool
  # tests: a window manager over the headless X server, for windows arranged as on a desktop
  openbox
  qpdf poppler-utils python3-ezdxf
  # tests: files with access control lists (setfacl, getfacl), which a save keeps
  acl
  # tests: the C library's definitions of other languages' number formats (made with localedef)
  locales
  # tests: help pages written by another word processor
  "libreoffice-writer-nogui|libreoffice-writer"
  # tests: exported spreadsheets read back by the spreadsheet program itself
  "libreoffice-calc-nogui|libreoffice-calc"
)
if [ "$mode" = run ]; then
  # The desktop Calc shows the exported sheet; it takes the place of the headless packages, its
  # Writer too, so that the tests still find theirs.
  packages+=(libreoffice-calc libreoffice-writer)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for entry in "${packages[@]}"; do
  there=false
  IFS='|' read -r -a choices <<<"$entry"
  for p in "${choices[@]}"; do
    if installed "$p"; then
      there=true
      break
    fi
  done
  if [ "$there" = false ]; then
    missing+=("${choices[0]}")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
