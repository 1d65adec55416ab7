#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest.
#   --sanitize   build with address and undefined-behaviour sanitizers into
#                $BUILD_DIR (default: build-asan) and run every test there;
#                any memory error, leak or undefined behaviour fails the test.
# Other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
ctest_args=()
for arg in "$@"; do
  if [[ "$arg" == --sanitize ]]; then sanitize=1; else ctest_args+=("$arg"); fi
done

./scripts/deps.sh
if ((sanitize)); then
  export BUILD_DIR="${BUILD_DIR:-build-asan}"
  ./scripts/build.sh -DPELVO_SANITIZE=ON -DPELVO_BUILD_BENCH=OFF
  export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
else
  ./scripts/build.sh
fi

BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 --parallel "${JOBS:-$(nproc)}" ${ctest_args[@]+"${ctest_args[@]}"}
