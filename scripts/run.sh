#!/usr/bin/env bash
# Installs what is missing, builds Velvora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELVORA_BENCH=OFF >/dev/null
cmake --build build --target velvora velvora_browser -j"$(nproc)"

# The engine's sandbox cannot run as root; everywhere else it stays on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/bin/velvora
