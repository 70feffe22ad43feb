#!/usr/bin/env bash
# Shows Velvora on a virtual screen with a window manager, as a user would see it, and
# takes screenshots: the main window, then the main window with an address typed in
# and the download window opened by "下载本地".
#   bash scripts/screenshot.sh [output.png]      (build folder: $VELVORA_BUILD_DIR, default build)
set -euo pipefail
cd "$(dirname "$0")/.."

output=${1:-/tmp/velvora.png}
build=${VELVORA_BUILD_DIR:-build}

bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velvora -j"$(nproc)"
cmake --build "$build" --target velvora_browser -j"$(nproc)" ||
  echo "screenshot: no browser plugin; the download window will not open"

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The engine's sandbox cannot run as root; everywhere else it stays on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$build/bin/velvora" &
pids+=($!)

window=$(xdotool search --sync --onlyvisible --name 'Velvora')
sleep 1
import -window root "$output"
echo "screenshot: $output"

# Type an address, then click "下载本地" (按钮2 lies at 280,80 224x32 in the client area).
xdotool type --window "$window" "http://127.0.0.1:1/item.htm?id=1"
xdotool mousemove --window "$window" $((280 + 112)) $((80 + 16)) click 1
xdotool search --sync --onlyvisible --pid "${pids[-1]}" --name '^ $' >/dev/null
sleep 2
second="${output%.png}-download.png"
import -window root "$second"
echo "screenshot: $second"
