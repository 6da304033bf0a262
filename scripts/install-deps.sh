#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail
# Fonts beyond DejaVu so layouts are exercised with metrics other than one font's;
# Xvfb for the window tests that must paint on a real X server (xcb reads what it shows,
# and its test extension types keys as a keyboard does).
pkgs=(build-essential git cmake ninja-build qt6-base-dev libgtest-dev libgmock-dev fonts-dejavu-core
      fonts-liberation fonts-urw-base35 xvfb xauth libxcb1-dev libxcb-xtest0-dev poppler-utils ccache)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
