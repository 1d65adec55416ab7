#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when missing.
# With --fuzz also clang and libFuzzer's runtime, for the fuzz harnesses.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-serialport-dev libgl1-mesa-dev
  libssl-dev libgdal-dev libjsoncpp-dev zlib1g-dev libdeflate-dev libminizip-dev libtidy-dev
  libgeographiclib-dev libpcap-dev libasound2-dev libsqlite3-dev libtcd-dev xtide-data
  libeccodes-dev libcurl4-openssl-dev libtiff-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox
)
if [[ ${1:-} == --fuzz ]]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
