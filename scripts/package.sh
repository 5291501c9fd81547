#!/usr/bin/env bash
# Builds the Debian package into dist/: a release build of the programs and their manual pages in
# build-release/ (configured afresh, without tests and benchmarks), then cpack. Install it with
#   sudo apt install ./dist/orva-cz_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
rm -rf build-release
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset release "${launcher[@]}" >/dev/null
cmake --build build-release --parallel "$(nproc)"
mkdir -p dist
cpack -G DEB --config build-release/CPackConfig.cmake -B build-release/package
cp build-release/package/orva-cz_*.deb dist/
ls dist/orva-cz_*.deb
