#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: once in build/, then once more in build-asan/
# under AddressSanitizer and UndefinedBehaviorSanitizer (ORVA_NO_SANITIZERS=1 skips that pass).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"

[ -n "${ORVA_NO_SANITIZERS:-}" ] && exit 0
# Exported before the build too: the test lists are read from the instrumented executables.
# Leaks are reported, minus Qt's own at exit (scripts/lsan.supp says which and why).
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
BUILD_DIR=build-asan BUILD_TYPE=Debug ORVA_CMAKE_ARGS="-DORVA_ASAN=ON -DORVA_BUILD_BENCH=OFF" scripts/build.sh
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)"
