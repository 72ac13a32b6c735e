#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 (libFuzzer, AddressSanitizer, UBSan)
# in build-fuzz/ and runs every target at once for a bounded time.
#   FUZZ_SECONDS   how long each target runs (default 60)
#   FUZZ_WORKERS   parallel fuzzing processes per target (default: half the
#                  cores, shared between the targets, at least 1)
# Each target starts from a copy of its corpus in fuzz/corpus/, so the
# repository's corpus is never changed. Any crash fails the script and is
# kept in build-fuzz/artifacts/<target>/; copy it into the target's corpus
# folder, fuzz/corpus/<corpus>/ as build-fuzz/fuzz_targets.txt names it, as a
# regression case once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
cores=$(nproc 2>/dev/null || echo 2)
dir=build-fuzz

cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCHECKER_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The targets and their corpus folders, as fuzz/CMakeLists.txt makes them
# (the whole run once per judge protocol).
targets=()
declare -A corpus_of
while read -r target corpus; do
  targets+=("$target")
  corpus_of[$target]=$corpus
done <"$dir/fuzz_targets.txt"
workers=${FUZZ_WORKERS:-$(( cores / 2 / ${#targets[@]} > 0 ? cores / 2 / ${#targets[@]} : 1 ))}
cmake --build "$dir" -j "$cores" --target "${targets[@]/%/_fuzzer}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local target=$1
  local corpus=$scratch/$target/corpus logs=$scratch/$target/logs artifacts=$dir/artifacts/$target
  mkdir -p "$corpus" "$logs" "$artifacts"
  cp fuzz/corpus/"${corpus_of[$target]}"/* "$corpus"/
  local options=(-max_total_time="$seconds" -max_len=262144 -timeout=20 -print_final_stats=1
                 -artifact_prefix="$(pwd)/$artifacts/")
  [[ -f fuzz/${corpus_of[$target]}.dict ]] && options+=(-dict="$(pwd)/fuzz/${corpus_of[$target]}.dict")
  local binary
  binary=$(pwd)/$dir/bin/${target}_fuzzer
  # -jobs writes one fuzz-<n>.log per worker into the working directory.
  (cd "$logs" && "$binary" "${options[@]}" -jobs="$workers" -workers="$workers" "$corpus" \
     >/dev/null 2>&1) || true
}

echo "fuzz: ${targets[*]} for ${seconds}s each, $workers worker(s) per target"
for target in "${targets[@]}"; do run_target "$target" & done
wait

failed=0
total=0
for target in "${targets[@]}"; do
  logs=$scratch/$target/logs
  executions=$(cat "$logs"/fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' |
               awk '{ s += $1 } END { print s + 0 }')
  total=$(( total + executions ))
  crashes=$(find "$dir/artifacts/$target" -type f -newer "$scratch" | wc -l)
  if grep -qE '^(==[0-9]+==ERROR|SUMMARY: |property violated)' "$logs"/fuzz-*.log 2>/dev/null; then
    crashes=$(( crashes > 0 ? crashes : 1 ))
  fi
  coverage=$(cat "$logs"/fuzz-*.log 2>/dev/null | grep -o 'cov: [0-9]*' | awk '{ print $2 }' | sort -n | tail -1 || true)
  echo "fuzz: $target: $executions executions, $crashes crash(es), coverage ${coverage:-?} edges"
  if (( crashes > 0 )); then
    failed=1
    grep -hE -A12 'property violated|ERROR: |runtime error' "$logs"/fuzz-*.log | head -60 || true
    find "$dir/artifacts/$target" -type f -newer "$scratch" -print
  fi
  if (( executions == 0 )); then
    echo "fuzz: $target ran no input" >&2
    failed=1
  fi
done
echo "fuzz: $total executions in all"
exit "$failed"
