#!/usr/bin/env bash
# Installs what is missing, builds Velvora and runs every test: the full suite, the
# lookup tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzer
# for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

export QT_QPA_PLATFORM=offscreen
# The engine's sandbox cannot run as root (as in CI); everywhere else it stays on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

echo "== full build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== lookup tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELVORA_GUI=OFF \
  -DVELVORA_BENCH=OFF -DVELVORA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== fuzzing text_between against the model"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELVORA_GUI=OFF -DVELVORA_BENCH=OFF -DVELVORA_FUZZ=ON >/dev/null
cmake --build build-fuzz --target text_between_fuzz -j"$jobs"
mkdir -p build-fuzz/fuzz-corpus
build-fuzz/bin/text_between_fuzz -max_total_time="${VELVORA_FUZZ_SECONDS:-60}" \
  -print_final_stats=1 build-fuzz/fuzz-corpus 2>&1 | tail -n 5
