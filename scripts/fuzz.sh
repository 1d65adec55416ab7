#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang in their own build folder and
# runs each on its seed corpus, so that a harness that no longer builds or
# an input that crashes a reader again fails the run.
#
#   ./scripts/fuzz.sh                        every harness from a fixed seed for a fixed number of runs
#   ./scripts/fuzz.sh --search SECONDS [NAME...]
#                                            a search for new finds: random seeds for SECONDS each,
#                                            on the harnesses named (all when none is)
#
# Without --search each harness runs its seeds and then FUZZ_RUNS inputs
# made from them with the seed FUZZ_SEED, without address randomization: the
# same inputs on every machine (a reader's own threads aside), so the stage
# fails only for an input that fails every time. A search takes
# a fresh random seed each run; its finds (crashes, and the new inputs in
# $FUZZ_BUILD_DIR/fuzz-found/<harness>) belong in the harness's seeds.
#   FUZZ_BUILD_DIR   build folder (default: build-fuzz, in this worktree)
#   FUZZ_RUNS        inputs each harness runs beyond its seeds (default: 2000)
#   FUZZ_SEED        libFuzzer's seed of those runs (default: 1)
#   JOBS             parallel compile jobs and harnesses at once (default: all cores)
# Found inputs go to the build folder (never into the seed folders); a
# crash leaves its input as $FUZZ_BUILD_DIR/fuzz-artifacts/<harness>-crash-*.
# One line a harness gives its runs and new inputs found; the last line
# says how many harnesses passed and failed.
set -euo pipefail
cd "$(dirname "$0")/.."

search_seconds=
only=()
if [[ ${1:-} == --search ]]; then
  search_seconds=${2:-}
  [[ $search_seconds =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: --search needs a number of seconds" >&2; exit 2; }
  shift 2
  only=("$@")
elif (($# > 0)); then
  echo "usage: fuzz.sh [--search SECONDS [HARNESS...]]" >&2
  exit 2
fi
runs_each="${FUZZ_RUNS:-2000}"
seed="${FUZZ_SEED:-1}"
[[ $runs_each =~ ^[0-9]+$ && $seed =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: FUZZ_RUNS and FUZZ_SEED are numbers" >&2; exit 2; }

./scripts/deps.sh --fuzz
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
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
# The fixed runs take the same inputs only where the coverage they feed back
# is the same: addresses a harness compares would differ with each start, so
# the runs go without address randomization where the system allows it.
fixed_addresses=()
if [[ -z $search_seconds ]] && setarch -R true 2>/dev/null; then fixed_addresses=(setarch -R); fi
artifacts="$BUILD_DIR/fuzz-artifacts"
rm -rf "$artifacts" "$BUILD_DIR/fuzz-found"
mkdir -p "$artifacts"
# One harness on its seeds; its verdict goes to $artifacts/<name>.result.
run_one() {
  local name=$1 executable=$2 corpus=$3 options=$4
  local found="$BUILD_DIR/fuzz-found/$name" log="$artifacts/$name.log"
  mkdir -p "$found"
  local how
  if [[ -n $search_seconds ]]; then
    # Seed 0: libFuzzer takes one from the clock.
    how="-seed=0 -max_total_time=$search_seconds"
  else
    # -runs counts the seeds' own runs too.
    local seeds
    seeds=$(find "$corpus" -type f | wc -l)
    how="-seed=$seed -runs=$((seeds + runs_each))"
  fi
  # shellcheck disable=SC2086  # the options are separate words
  if "${fixed_addresses[@]}" "$executable" $how -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" $options "$found" "$corpus" >"$log" 2>&1; then
    echo "passed $(stat_of number_of_executed_units "$log") $(stat_of new_units_added "$log")" >"$artifacts/$name.result"
  else
    echo failed >"$artifacts/$name.result"
  fi
}
stat_of() { grep -o "stat::$1: *[0-9]*" "$2" | grep -o '[0-9]*$' || echo 0; }

# As many harnesses at once as compile jobs.
names=()
while IFS='|' read -r name executable corpus options; do
  [[ -n "$name" ]] || continue
  if ((${#only[@]} > 0)); then
    wanted=0
    for n in "${only[@]}"; do [[ $n == "$name" ]] && wanted=1; done
    ((wanted)) || continue
  fi
  names+=("$name")
  while (($(jobs -rp | wc -l) >= ${JOBS:-$(nproc)})); do wait -n || true; done
  run_one "$name" "$executable" "$corpus" "$options" &
done <"$BUILD_DIR/fuzz/harnesses.txt"
wait

passed=0
failed=()
for name in "${names[@]}"; do
  read -r verdict runs added <"$artifacts/$name.result"
  if [[ $verdict == passed ]]; then
    passed=$((passed + 1))
    echo "fuzz $name: $runs runs, $added new inputs"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED (log: $artifacts/$name.log)"
    tail -n 40 "$artifacts/$name.log"
  fi
done
if ((${#only[@]} > 0 && ${#names[@]} != ${#only[@]})); then
  echo "fuzz.sh: of ${only[*]}, only ${names[*]:-none} are harnesses" >&2
  failed+=(unknown-harness)
fi
echo "fuzz harnesses: ${passed} passed, ${#failed[@]} failed${failed[*]:+ (${failed[*]})}"
((${#failed[@]} == 0))
