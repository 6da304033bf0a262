#!/bin/sh
# Runs a test program on a virtual X server of its own with Qt's X11 platform,
# so that what the tests grab is what an X server really shows.
set -eu
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/install-deps.sh" >&2; exit 1; }
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
