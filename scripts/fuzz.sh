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
# -O1 compiles quicker than -O2 and is what libFuzzer advises.
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELVO_FUZZ=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
  -DPELVO_BUILD_TESTS=OFF -DPELVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_all -j "${JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
# Harnesses write each input to a scratch file: in memory where there is room.
scratch_root=/dev/shm
[[ -d $scratch_root && -w $scratch_root ]] || scratch_root="${TMPDIR:-/tmp}"
scratch="$(mktemp -d "$scratch_root/pelvo-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
artifacts="$BUILD_DIR/fuzz-artifacts"
rm -rf "$artifacts" "$BUILD_DIR/fuzz-found"
mkdir -p "$artifacts"
# One harness on its seeds; its verdict goes to $artifacts/<name>.result.
run_one() {
  local name=$1 executable=$2 corpus=$3 options=$4
  local found="$BUILD_DIR/fuzz-found/$name" log="$artifacts/$name.log"
  mkdir -p "$found"
  # shellcheck disable=SC2086  # the options are separate words
  if "$executable" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" $options "$found" "$corpus" >"$log" 2>&1; then
    echo "passed $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')" >"$artifacts/$name.result"
  else
    echo failed >"$artifacts/$name.result"
  fi
}

# As many harnesses at once as compile jobs.
names=()
while IFS='|' read -r name executable corpus options; do
  [[ -n "$name" ]] || continue
  names+=("$name")
  while (($(jobs -rp | wc -l) >= ${JOBS:-$(nproc)})); do wait -n || true; done
  run_one "$name" "$executable" "$corpus" "$options" &
done <"$BUILD_DIR/fuzz/harnesses.txt"
wait

passed=0
failed=()
for name in "${names[@]}"; do
  read -r verdict runs <"$artifacts/$name.result"
  if [[ $verdict == passed ]]; then
    passed=$((passed + 1))
    echo "fuzz $name: $runs runs"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED (log: $artifacts/$name.log)"
    tail -n 40 "$artifacts/$name.log"
  fi
done
echo "fuzz harnesses: ${passed} passed, ${#failed[@]} failed${failed[*]:+ (${failed[*]})}"
((${#failed[@]} == 0))
