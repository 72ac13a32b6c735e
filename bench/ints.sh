#!/usr/bin/env bash
# The integer checker of examples/own_checker (readInt), built with
# checklib_add_checker against a fresh install, on 10^7 integers a file (one
# a line, every other one full-range int64), against
#   cat            of the same two files,
#   a digit loop   hand-written over window(), the same build,
# and its start-up instructions on a one-line test against the static C
# reader. It prints figures and ratios and never fails on them.
#
#   bash bench/ints.sh            INTS=1000000 bash bench/ints.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
count=${INTS:-10000000}
rounds=${ROUNDS:-11}

build=$root/build-bench-ints
cmake -S . -B "$build/lib" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/lib" -j "$(nproc)" >/dev/null
cmake --install "$build/lib" --prefix "$build/prefix" >/dev/null
cmake -S bench/ints -B "$build/checkers" -DCMAKE_PREFIX_PATH="$build/prefix" >/dev/null
cmake --build "$build/checkers" -j "$(nproc)" >/dev/null
cc -O2 -static -o "$build/minimal_reader" bench/minimal_reader.c
bin=$build/lib/bin
checkers=$build/checkers

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin/gen_ints" "$count" "$data"
files=("$data/input.txt" "$data/output.txt" "$data/answer.txt")
size=$(($(stat -c %s "$data/output.txt") + $(stat -c %s "$data/answer.txt")))
echo "== $count integers a file ($((size / 1000000)) MB in both files; $rounds rounds, alternating)"
cat "$data/output.txt" "$data/answer.txt" >/dev/null  # into the page cache
"$bin/bench_time" "$rounds" "cat out ans" cat "$data/output.txt" "$data/answer.txt" \
  :: "readInt checker" "$checkers/integers_checker" "${files[@]}" \
  :: "digit loop" "$checkers/int_loop_checker" "${files[@]}" | tee "$data/times.txt"

median() { awk -v name="$1" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i == "median") print $(i + 1) }' "$data/times.txt"; }
cat_s=$(median "cat out ans")
read_s=$(median "readInt checker")
loop_s=$(median "digit loop")
fastest() { awk -v name="$1" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i == "min") print $(i + 1) }' "$data/times.txt"; }

echo
echo "== Start-up, one-line test"
mkdir -p "$data/one"
printf '1\n' >"$data/one/input.txt"
printf -- '-9223372036854775808\n' >"$data/one/answer.txt"
printf -- '-9223372036854775808\n' >"$data/one/output.txt"
one=("$data/one/input.txt" "$data/one/output.txt" "$data/one/answer.txt")
c_ir=""
if command -v valgrind >/dev/null; then
  count_ir() {
    env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  # A static program's start-up reads its own path, at a cost that grows
  # with it: both run from paths of one length.
  mkdir -p "$data/bin"
  cp "$build/minimal_reader" "$data/bin/reader"
  cp "$checkers/integers_checker" "$data/bin/ints_k"
  c_ir=$(count_ir "$data/bin/reader" "${one[@]}")
  k_ir=$(count_ir "$data/bin/ints_k" "${one[@]}")
  echo "instructions (callgrind, empty environment): static C reader $c_ir, readInt checker $k_ir"
fi

verdict() {  # NAME VALUE LIMIT
  awk -v name="$1" -v v="$2" -v limit="$3" 'BEGIN {
    printf "%-58s %8.3f  (at most %s)  %s\n", name, v, limit, (v != "" && v + 0 <= limit + 0) ? "met" : "NOT met" }'
}
echo
echo "== Targets"
verdict "readInt checker, ratio to cat" "$(awk -v a="$read_s" -v b="$cat_s" 'BEGIN { print a / b }')" 8
verdict "readInt checker, ratio to the digit loop" "$(awk -v a="$read_s" -v b="$loop_s" 'BEGIN { print a / b }')" 1.3
# cat takes a few tens of milliseconds, so its median moves most with a busy
# machine: the fastest runs' ratio is printed too.
awk -v a="$(fastest "readInt checker")" -v b="$(fastest "cat out ans")" \
  'BEGIN { printf "%-58s %8.3f\n", "readInt checker, ratio to cat, fastest runs", a / b }'
if [[ -n $c_ir ]]; then
  verdict "start-up instructions, ratio to the static C reader" "$(awk -v a="$k_ir" -v b="$c_ir" 'BEGIN { print a / b }')" 1.1
fi
