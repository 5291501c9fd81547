#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds the fuzz entry point of the file parsers with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, into build-fuzz/) and runs it for
# SECONDS (default 60) from the seed corpus. New inputs gather in build-fuzz/corpus/; a finding
# is written to build-fuzz/ as crash-* and ends the run with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-60}
if [ ! -f build-fuzz/build.ninja ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DORVA_LIBFUZZER=ON -DORVA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build build-fuzz --target fuzz_readers --parallel "$(nproc)"
mkdir -p build-fuzz/corpus
cd build-fuzz
ASAN_OPTIONS=detect_leaks=0 tests/fuzz/fuzz_readers -max_total_time="$SECONDS_TO_RUN" -max_len=21000 \
  -print_final_stats=1 corpus ../tests/fuzz/corpus
