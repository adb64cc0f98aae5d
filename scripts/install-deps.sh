#!/usr/bin/env bash
# Installs the Debian packages Baymora needs to build, run and test, and only those missing.
# Quick when everything is there; needs root (or sudo) only when something is missing.
set -euo pipefail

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
  # tests: help pages written by another word processor
  libreoffice-writer-nogui
  # tests: exported spreadsheets read back by the spreadsheet program itself
  libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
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
