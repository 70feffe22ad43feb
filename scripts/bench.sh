#!/usr/bin/env bash
# Installs what is missing, builds Velvora with its benchmarks and runs every benchmark
# (each program in build/bin whose name ends in _bench), printing their results.
# Arguments are handed to every benchmark, e.g. --benchmark_filter=look_up;
# VELVORA_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VELVORA_BUILD_DIR:-build}
bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVORA_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# The engine's sandbox cannot run as root; everywhere else it stays on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

status=0
for bench in "$build"/bin/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@" || status=1
done
exit "$status"
