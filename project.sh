#!/usr/bin/env bash
# Entry points for a fresh Debian 12 machine; see README.md.
#   ./project.sh run        install what is missing, build, start PR52QX
#   ./project.sh run-5200   ... start PR5200QX
#   ./project.sh run-adj    ... start PR52QXADJ
#   ./project.sh test       install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc)}

build() {
    ./scripts/install-deps.sh
    cmake -S . -B "$BUILD" -G Ninja >/dev/null
    cmake --build "$BUILD" -j "$JOBS"
}

start() {
    build
    cd "$BUILD/$1"
    exec "./$1"
}

case "${1:-}" in
    run) start PR52QX ;;
    run-5200) start PR5200QX ;;
    run-adj) start PR52QXADJ ;;
    test)
        build
        cd "$BUILD"
        QT_QPA_PLATFORM=offscreen ctest -j "$JOBS" --output-on-failure --timeout 120
        ;;
    *) sed -n '2,6p' "$0"; exit 2 ;;
esac
