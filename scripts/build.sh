#!/usr/bin/env bash
# Configures and builds the whole tree into $BUILD_DIR (default: build).
# Arguments are passed to the CMake configure step (e.g. -DPELVO_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${BUILD_DIR:-build}"
JOBS="${JOBS:-$(nproc)}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS"
