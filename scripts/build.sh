#!/usr/bin/env bash
# scripts/build.sh [TARGET...]: configures and builds into build/ (BUILD_DIR overrides; BUILD_TYPE
# and ORVA_CMAKE_ARGS are used when the folder is configured for the first time). Without targets
# it builds everything: the programs, every test program and benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # shellcheck disable=SC2086
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" \
    ${ORVA_CMAKE_ARGS:-} >/dev/null
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
