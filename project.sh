#!/usr/bin/env bash
# Entry points for a fresh Debian 12 machine; see README.md.
#   ./project.sh run        install what is missing, build, start PR52QX
#   ./project.sh run-5200   ... start PR5200QX
#   ./project.sh run-adj    ... start PR52QXADJ
#   ./project.sh test       install what is missing, build, run every test, then
#                           the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./project.sh test-fast  only the plain build and its tests
#   ./project.sh test-asan  only the sanitizer build (build-asan) and its tests
set -euo pipefail
cd "$(dirname "$0")"
BUILD=${BUILD:-build}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
JOBS=${JOBS:-$(nproc)}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the checkout, so a fresh clone elsewhere reuses the cache.
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi

build() {
    ./scripts/install-deps.sh
    cmake -S . -B "$BUILD" -G Ninja "${launcher[@]}" >/dev/null
    cmake --build "$BUILD" -j "$JOBS"
}

# -O1 keeps the sanitized tests quick; leaks are checked at every process exit.
build_asan() {
    ./scripts/install-deps.sh
    cmake -S . -B "$ASAN_BUILD" -G Ninja "${launcher[@]}" -DPRQX_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
    cmake --build "$ASAN_BUILD" -j "$JOBS"
}

run_tests() {
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest -j "$JOBS" --output-on-failure --timeout "$2")
}

test_asan() {
    build_asan
    # Only Qt's and the system libraries' own leaks are suppressed (see the file).
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0 \
    LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        run_tests "$ASAN_BUILD" 300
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
        run_tests "$BUILD" 120
        test_asan
        ;;
    test-fast)
        build
        run_tests "$BUILD" 120
        ;;
    test-asan) test_asan ;;
    *) sed -n '2,9p' "$0"; exit 2 ;;
esac
