#!/usr/bin/env bash
# Times the library's interactor against a hand-written one on stdio (a
# flush after each line), each playing the repeated guess game with the same
# minimal solution through a pair of FIFOs, in the same run: about 10^6
# query-and-answer rounds each. Prints the wall time and the cost a round;
# never fails on the figures.
#   bash bench/interactive.sh            50000 games (about 10^6 rounds)
#   GAMES=5000 bash bench/interactive.sh
#   CPUS=0,1 bash bench/interactive.sh   the solution's and the interactor's processors
#   REPEATS=3 ...                        runs of each, the median taken
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
games=${GAMES:-50000}
repeats=${REPEATS:-5}

build=$root/build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-8}" --target rounds_interactor >/dev/null
cc -O2 -o "$build/rounds_interactor_stdio" bench/interactive/rounds_interactor_stdio.c
cc -O2 -o "$build/rounds_solution" bench/interactive/rounds_solution.c

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "$games" > "$data/in.txt"
mkfifo "$data/to_solution" "$data/from_solution"

# One run: the solution opens its output first, the interactor its input
# first, so that neither open waits for the other in a cycle. Both programs
# on the same processor for every run (by default the last, which builds
# pinned to the first ones leave alone): a round is then two switches on one
# processor, where the scheduler would otherwise decide, run by run, whether
# it also waits for another processor to wake.
last=$(( $(nproc) - 1 ))
cpus=${CPUS:-$last,$last}
play() {  # INTERACTOR...
  taskset -c "${cpus%,*}" "$build/rounds_solution" > "$data/from_solution" < "$data/to_solution" &
  local solution=$!
  local start end
  start=$(date +%s%N)
  taskset -c "${cpus#*,}" "$@" < "$data/from_solution" > "$data/to_solution" 2> "$data/err"
  wait "$solution"
  end=$(date +%s%N)
  echo $(( end - start ))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "== $games games, $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
lib=()
c=()
for ((i = 0; i < repeats; i++)); do
  lib+=("$(play "$build/bin/rounds_interactor" "$data/in.txt" "$data/out.txt")")
  c+=("$(play "$build/rounds_interactor_stdio" "$data/in.txt")")
done
rounds=$(grep -o '[0-9]* queries' "$data/err" | cut -d' ' -f1)
lib_ns=$(printf '%s\n' "${lib[@]}" | median)
c_ns=$(printf '%s\n' "${c[@]}" | median)
awk -v r="$rounds" -v l="$lib_ns" -v c="$c_ns" 'BEGIN {
  printf "rounds: %d\n", r
  printf "%-26s %8.3f s  %7.0f ns a round\n", "checklib interactor", l / 1e9, l / r
  printf "%-26s %8.3f s  %7.0f ns a round\n", "C on stdio, fflush a line", c / 1e9, c / r
  printf "ratio (checklib / C): %.3f\n", l / c
}'
