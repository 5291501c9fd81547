#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: in build/ (in the machine's locale, then under cs_CZ and
# de_DE), then once more in build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer
# (ORVA_NO_SANITIZERS=1 skips that pass).
# The second pass runs the whole suite again; ORVA_SANITIZE_SUBSET=1 limits it to the parsers,
# file readers and writers and the evaluations (the core, config, table, methods and data block
# tests and the fuzz entry point over its seed corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
# The menu entry and the AppStream metadata as they are installed.
desktop-file-validate packaging/org.example.orva_cz.desktop
appstreamcli validate --pedantic --no-net "${BUILD_DIR:-build}/packaging/org.example.orva_cz.metainfo.xml"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" -LE realtime
# The real-time runs against the simulator on pseudo-terminals one at a time: their kill points and
# time-outs are in real time, and two of them at once on a small machine would race each other.
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -L realtime
# Again in the locales of the program's users, where the C library writes a decimal comma: every
# test program refuses to run unless the locale really took effect (tests/support/LocalePass.cpp).
# The package check and the real-time runs of the built programs (which pin their own numeric
# locale) add nothing there.
for loc in cs_CZ.UTF-8 de_DE.UTF-8; do
  echo "== the suite under $loc"
  LC_ALL=$loc LANG=$loc ORVA_EXPECT_LOCALE=$loc \
    ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" -LE 'realtime|package'
done

[ -n "${ORVA_NO_SANITIZERS:-}" ] && exit 0
# Exported before the build too: the test lists are read from the instrumented executables.
# Leaks are reported, minus Qt's own at exit (scripts/lsan.supp says which and why).
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
asan_targets=(all)
[ -n "${ORVA_SANITIZE_SUBSET:-}" ] && asan_targets=(test_core test_config test_table test_methods test_datablock fuzz_readers)
if [ ! -f build-asan/build.ninja ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
    -DORVA_ASAN=ON -DORVA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build-asan --parallel "$(nproc)" --target "${asan_targets[@]}"
# Executables left unbuilt stand in ctest's list as *_NOT_BUILT.
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -E '_NOT_BUILT$' -LE realtime
ctest --test-dir build-asan --output-on-failure -E '_NOT_BUILT$' -L realtime --no-tests=ignore
