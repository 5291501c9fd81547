#!/usr/bin/env bash
# The crash-safety test with many kill points: "orva-cz run-series" killed (SIGKILL) at POINTS points
# of a series against orva-sim, every file on disk checked after each kill (default 60 points,
# a few minutes). Builds what it needs in build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."
POINTS=${1:-60}
cmake --build "${BUILD_DIR:-build}" --target test_run_series orva-cz orva-sim
QT_QPA_PLATFORM=offscreen ORVA_KILL_POINTS="$POINTS" \
  "${BUILD_DIR:-build}/tests/app/test_run_series" --gtest_filter='CrashSafety.*'
