#!/usr/bin/env bash
# Installs what Velvora needs to build, run and test on Debian.
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-14-dev pkg-config
  libcurl4-openssl-dev ca-certificates libssl-dev openssl curl
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-webengine-dev libxcb1-dev
  fonts-wqy-microhei qt6-translations-l10n
  xvfb xauth x11-apps imagemagick xdotool openbox xclip
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
