#!/usr/bin/env bash
# The installed checker-tokens against the example checkers of
# examples/own_checker on the same files: integers (10^7 a file, one a line,
# every other one full-range int64, the same in both files) against
# integers_checker (readInt), with checker-tokens' default flags and with
# --float-tolerance 1e-6; and reals (10^7 a file, one a line, written with
# one more 0 in the output, so that every token is read as a number)
# against reals_checker (readReal, 1e-6), with --float-tolerance 1e-6. It
# prints figures and ratios and never fails on them.
#
#   bash bench/tokens.sh            COUNT=1000000 bash bench/tokens.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
count=${COUNT:-10000000}
rounds=${ROUNDS:-11}

build=$root/build-bench-tokens
cmake -S . -B "$build/lib" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/lib" -j "$(nproc)" >/dev/null
cmake --install "$build/lib" --prefix "$build/prefix" >/dev/null
cmake -S bench/tokens -B "$build/checkers" -DCMAKE_PREFIX_PATH="$build/prefix" >/dev/null
cmake --build "$build/checkers" -j "$(nproc)" >/dev/null
bin=$build/lib/bin
tokens=$build/prefix/bin/checker-tokens
checkers=$build/checkers

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/ints" "$data/reals"
"$bin/gen_ints" "$count" "$data/ints"
"$bin/gen_reals" "$count" "$data/reals"
for kind in ints reals; do cat "$data/$kind/output.txt" "$data/$kind/answer.txt" >/dev/null; done

ints=("$data/ints/input.txt" "$data/ints/output.txt" "$data/ints/answer.txt")
reals=("$data/reals/input.txt" "$data/reals/output.txt" "$data/reals/answer.txt")
echo "== $count numbers a file; $rounds rounds, alternating"
"$bin/bench_time" "$rounds" "integers_checker" "$checkers/integers_checker" "${ints[@]}" \
  :: "checker-tokens, integers" "$tokens" "${ints[@]}" \
  :: "checker-tokens 1e-6, integers" "$tokens" "${ints[@]}" --float-tolerance 1e-6 \
  :: "reals_checker" "$checkers/reals_checker" "${reals[@]}" \
  :: "checker-tokens 1e-6, reals" "$tokens" "${reals[@]}" --float-tolerance 1e-6 | tee "$data/times.txt"

median() { awk -v name="$1" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i == "median") print $(i + 1) }' "$data/times.txt"; }
ratio() {  # NAME OF REFERENCE
  awk -v name="$1" -v of="$2" -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN {
    printf "%-34s %6.3f s, %5.2f times %s (at most 1.5: %s)\n", name, a, a / b, of, (a / b <= 1.5) ? "met" : "NOT met" }'
}
echo
echo "== Ratios of the medians"
ratio "checker-tokens, integers" "integers_checker"
ratio "checker-tokens 1e-6, integers" "integers_checker"
ratio "checker-tokens 1e-6, reals" "reals_checker"
