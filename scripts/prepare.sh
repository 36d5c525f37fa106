#!/usr/bin/env bash
# prepare.sh KIND BUILD_DIR [CMAKE_ARGS...]
# Installs the Debian packages that KIND (app or test) needs when any is missing,
# then configures BUILD_DIR once and builds it incrementally.
set -euo pipefail
kind=$1 build=$2
shift 2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libqt6printsupport6
          libjpeg62-turbo-dev libcups2-dev libfontconfig-dev libxcb1-dev xdg-utils fonts-dejavu-core)
if [ "$kind" = test ]; then
  # gsettings and the GNOME schemas let the wallpaper test run the real tool;
  # mscompress lets the LZ tests check our files against another implementation;
  # poppler-utils (pdfinfo, pdftoppm) lets the printing tests read the pages they print;
  # xvfb (with xauth for xvfb-run) lets the key tests run under GNOME's theme on a display.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libuemf-dev clang-format libglib2.0-bin
             gsettings-desktop-schemas mscompress poppler-utils xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" --parallel "$(nproc)"
