#!/usr/bin/env bash
# Installs what is missing, builds, and starts pelvo3 on the bundled demo data.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh
./scripts/build.sh

BUILD_DIR="${BUILD_DIR:-build}"
export PELVO3_HOME="${PELVO3_HOME:-$HOME/.local/share/pelvo3}"
# The demo chart's tides: the invented stations the build writes around it.
export PELVO_TIDE_FILE="${PELVO_TIDE_FILE:-$PWD/$BUILD_DIR/data/demo/tides/harmonics-demo.tcd}"
# The demo voyage the build writes beside the demo chart: its route monitored
# and its log replayed (a recorded minute a second). PELVO3_DEMO_VOYAGE= (empty) runs without it.
export PELVO3_DEMO_VOYAGE="${PELVO3_DEMO_VOYAGE-$PWD/$BUILD_DIR/data/demo/voyage}"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$BUILD_DIR/bin/pelvo3" "$@"
fi
exec "$BUILD_DIR/bin/pelvo3" "$@"
