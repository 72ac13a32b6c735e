#!/usr/bin/env bash
# The cost of checklib-run itself, against the same work done without it,
# in the same run; prints the times and the ratios, never fails on them.
#   batch: a folder of tiny tests with --jobs 1 against a shell loop that
#     runs the solution and the checker on each;
#   interactive: the repeated guess game (about 10^6 rounds) run by the
#     runner, on pipes between the two programs (no transcript asked for)
#     and through its relay (--transcript), against the same two programs
#     wired to each other by FIFOs.
#   bash bench/runner.sh
#   TESTS=1000 GAMES=50000 REPEATS=5 bash bench/runner.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tests=${TESTS:-1000}
games=${GAMES:-50000}
repeats=${REPEATS:-5}

build=$root/build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target checklib-run checker >/dev/null
cc -O2 -o "$build/yes_solution" bench/runner/yes.c
cc -O2 -o "$build/rounds_interactor_stdio" bench/interactive/rounds_interactor_stdio.c
cc -O2 -o "$build/rounds_solution" bench/interactive/rounds_solution.c
run=$build/bin/checklib-run

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir "$data/tests"
for ((i = 1; i <= tests; i++)); do
  echo "$i" >"$data/tests/$i.in"
  echo YES >"$data/tests/$i.ans"
done

nanos() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

loop() {
  local start f
  start=$(nanos)
  for f in "$data"/tests/*.in; do
    "$build/yes_solution" <"$f" >"$data/out" 2>"$data/err"
    "$build/bin/checker" "$f" "$data/out" "${f%.in}.ans" 2>/dev/null
  done
  echo $(($(nanos) - start))
}

runner() {
  local start
  start=$(nanos)
  "$run" --tests "$data/tests" --checker "$build/bin/checker" --jobs 1 -- "$build/yes_solution" >"$data/table"
  echo $(($(nanos) - start))
}

echo "$games" >"$data/in.txt"
mkfifo "$data/to_solution" "$data/from_solution"
bare() {
  local start solution
  start=$(nanos)
  "$build/rounds_solution" >"$data/from_solution" <"$data/to_solution" &
  solution=$!
  "$build/rounds_interactor_stdio" "$data/in.txt" <"$data/from_solution" >"$data/to_solution" 2>"$data/err"
  wait "$solution"
  echo $(($(nanos) - start))
}

interactive() {  # OPTION...
  local start
  start=$(nanos)
  "$run" --input "$data/in.txt" --interactor "$build/rounds_interactor_stdio" --time-limit 60 "$@" \
    -- "$build/rounds_solution" >"$data/interactive"
  grep -q " AC " "$data/interactive" || { echo "runner.sh: the game was not accepted" >&2; cat "$data/interactive" >&2; exit 1; }
  echo $(($(nanos) - start))
}
mkdir "$data/transcripts"

echo "== $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
l=() r=() b=() d=() i=()
for ((k = 0; k < repeats; k++)); do
  l+=("$(loop)")
  r+=("$(runner)")
  b+=("$(bare)")
  d+=("$(interactive)")
  i+=("$(interactive --transcript "$data/transcripts")")
done
grep -q "^$tests tests: $tests AC" "$data/table" || { echo "runner.sh: the batch run was not all accepted" >&2; exit 1; }
rounds=$(grep -o '[0-9]* queries' "$data/err" | cut -d' ' -f1)
awk -v n="$tests" -v l="$(printf '%s\n' "${l[@]}" | median)" -v r="$(printf '%s\n' "${r[@]}" | median)" \
  -v rounds="$rounds" -v b="$(printf '%s\n' "${b[@]}" | median)" -v d="$(printf '%s\n' "${d[@]}" | median)" \
  -v i="$(printf '%s\n' "${i[@]}" | median)" 'BEGIN {
  printf "batch, %d tests, --jobs 1:\n", n
  printf "  %-24s %8.3f s  %6.0f us a test\n", "shell loop", l / 1e9, l / n / 1e3
  printf "  %-24s %8.3f s  %6.0f us a test\n", "checklib-run", r / 1e9, r / n / 1e3
  printf "  ratio (checklib-run / loop): %.3f\n", r / l
  printf "interactive, %d rounds:\n", rounds
  printf "  %-24s %8.3f s  %6.0f ns a round\n", "bare FIFOs", b / 1e9, b / rounds
  printf "  %-24s %8.3f s  %6.0f ns a round\n", "checklib-run", d / 1e9, d / rounds
  printf "  %-24s %8.3f s  %6.0f ns a round\n", "checklib-run --transcript", i / 1e9, i / rounds
  printf "  ratio (checklib-run / bare): %.3f\n", d / b
  printf "  ratio (--transcript, the relay / bare): %.3f\n", i / b
}'
