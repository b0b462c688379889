#!/usr/bin/env bash
# The second half of CI: the core tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and every fuzz target over its seed corpus, both
# built with clang (which also shows that the tests and fuzz targets build with it).
# FUZZ_SECONDS=N fuzzes each target N seconds more after its corpus (default 0).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

CLANG_CXX=$(command -v clang++-14 || command -v clang++)
CLANG_CC=$(command -v clang-14 || command -v clang)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER="$CLANG_CC" -DCMAKE_CXX_COMPILER="$CLANG_CXX" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DDRAVIAN_SANITIZE=address,undefined \
  -DDRAVIAN_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan -j2 --target dravian_core_tests dravian_ui_tests dravian-cli Ethernet_Update \
  converter-sim language_files
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen ./build-asan/bin/dravian_core_tests --gtest_brief=1

echo "== fuzz targets over their corpora"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER="$CLANG_CC" -DCMAKE_CXX_COMPILER="$CLANG_CXX" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DDRAVIAN_BUILD_FUZZ=ON \
  -DDRAVIAN_SANITIZE=address,undefined -DDRAVIAN_BUILD_TESTS=OFF -DDRAVIAN_BUILD_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j2 --target fuzz_targets
status=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  if [ ! -x "build-fuzz/bin/$target" ]; then
    echo "no fuzz target $target for $corpus"; status=1; continue
  fi
  echo "-- $target: $(ls "$corpus" | wc -l) inputs"
  # Each file once: a regression test of every input ever committed.
  "build-fuzz/bin/$target" -rss_limit_mb=2048 -timeout=10 "$corpus"* 2>"build-fuzz/$target.log" \
    || { cat "build-fuzz/$target.log"; status=1; }
  if [ "${FUZZ_SECONDS:-0}" -gt 0 ]; then
    work=$(mktemp -d)
    "build-fuzz/bin/$target" -max_total_time="$FUZZ_SECONDS" -max_len=65536 -rss_limit_mb=2048 \
      -timeout=10 "$work" "$corpus" 2>>"build-fuzz/$target.log" || { tail -50 "build-fuzz/$target.log"; status=1; }
    rm -rf "$work"
  fi
done
for src in fuzz/fuzz_*.cpp; do
  t=$(basename "$src" .cpp)
  [ -d "fuzz/corpus/$t" ] || { echo "fuzz target $t has no corpus"; status=1; }
done
exit $status
