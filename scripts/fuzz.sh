#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang in their own build folder and
# runs each on its seed corpus, so that a harness that no longer builds or
# an input that crashes a reader again fails the run.
#   FUZZ_BUILD_DIR   build folder (default: build-fuzz)
#   FUZZ_SECONDS     seconds each harness runs (default: 5)
#   JOBS             parallel compile jobs (default: all cores)
# Found inputs go to the build folder (never into the seed folders); a
# crash leaves its input as $FUZZ_BUILD_DIR/fuzz-artifacts/<harness>-crash-*.
# The last line says how many harnesses passed and failed.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh --fuzz
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-5}"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELVO_FUZZ=ON \
  -DPELVO_BUILD_TESTS=OFF -DPELVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_all -j "${JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
artifacts="$BUILD_DIR/fuzz-artifacts"
rm -rf "$artifacts" "$BUILD_DIR/fuzz-found"
mkdir -p "$artifacts"
passed=0
failed=()
while IFS='|' read -r name executable corpus options; do
  [[ -n "$name" ]] || continue
  found="$BUILD_DIR/fuzz-found/$name"
  mkdir -p "$found"
  log="$artifacts/$name.log"
  # shellcheck disable=SC2086  # the options are separate words
  if "$executable" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" $options "$found" "$corpus" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED (log: $log)"
    tail -n 40 "$log"
  fi
done < "$BUILD_DIR/fuzz/harnesses.txt"
echo "fuzz harnesses: ${passed} passed, ${#failed[@]} failed${failed[*]:+ (${failed[*]})}"
((${#failed[@]} == 0))
