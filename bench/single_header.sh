#!/usr/bin/env bash
# Programs built from a single header against the same programs built on the
# library's archives (a Release build, as installed), their own sources
# compiled -O2 as checklib_add_checker compiles them; each pair on the same
# files:
#   the YES/NO checker     on 10^7 answers, identical and messy
#   the integers checker   (examples/own_checker) on 10^7 integers
#   the input validator    (bench/validator/ints_validator.cc, kattis) on 10^7
#                          integers, one a line
# and, with valgrind, the instructions of a start-up on a one-line test; then
# the time each single-header program takes to compile with problemtools'
# command line. The single-header programs are compiled as a judge compiles
# them: problemtools' `g++ -g -O2 -std=gnu++23 -static`. The YES/NO checker
# as the Release build ships it (its sources -O3 too) is timed beside them,
# for the record. It prints figures and ratios and never fails on them.
#
#   bash bench/single_header.sh       COUNT=1000000 bash bench/single_header.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
count=${COUNT:-10000000}
rounds=${ROUNDS:-11}
jobs=${JOBS:-4}

build=$root/build-bench-single
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCHECKER_STATIC=ON >/dev/null
cmake --build "$build" -j "$jobs" --target checker checklib checklib_kattis checklib_single_headers gen_answers \
  gen_ints gen_validator_ints bench_time >/dev/null
bin=$build/bin
single=$build/single_header
out=$build/single_programs
mkdir -p "$out"

# The library's programs, built as checklib_add_checker builds them.
lib() {  # NAME ARCHIVE SOURCE
  g++ -O2 -std=c++20 -I"$root" -o "$out/$1" "$3" "$build/checklib/$2" -static
}
lib integers_lib libchecklib.a examples/own_checker/integers_checker.cc
checker_sources=(checker/main.cc checker/yes_no.cc checker/answer_scan.cc checker/answer_scan_portable.cc
  checker/answer_scan_avx2.cc checker/answer_scan_x86.cc)
g++ -O2 -std=c++20 -fno-exceptions -fno-rtti -I"$root" -o "$out/checker_lib" "${checker_sources[@]}" \
  "$build/checklib/libchecklib.a" -static
lib validator_lib libchecklib-kattis.a bench/validator/ints_validator.cc

# The same sources joined on the single header, compiled with problemtools'
# line and timed.
declare -A compile_s
joined() {  # NAME HEADER SOURCE...
  local name=$1 header=$2
  shift 2
  python3 scripts/single_header.py program "$single/${header%.hpp}.list" "$single/$header" "$out/$name.cc" "$@"
  local start end
  start=$(date +%s.%N)
  g++ -g -O2 -std=gnu++23 -static -I"$single" -o "$out/$name" "$out/$name.cc"
  end=$(date +%s.%N)
  compile_s[$name]=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
}
joined checker_single checklib.hpp "${checker_sources[@]}"
joined integers_single checklib.hpp examples/own_checker/integers_checker.cc
joined validator_single checklib-kattis.hpp bench/validator/ints_validator.cc

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for layout in identical messy; do
  mkdir -p "$data/$layout"
  "$bin/gen_answers" "$count" "$layout" "$data/$layout"
done
mkdir -p "$data/ints"
"$bin/gen_ints" "$count" "$data/ints"
"$bin/gen_validator_ints" "$count" 1 "$data/validator.txt"

echo "== $count answers, integers and test lines; $rounds rounds, alternating"
times=$data/times.txt
: >"$times"
for layout in identical messy; do
  files=("$data/$layout/input.txt" "$data/$layout/output.txt" "$data/$layout/answer.txt")
  cat "${files[@]}" >/dev/null
  "$bin/bench_time" "$rounds" "checker $layout, library" "$out/checker_lib" "${files[@]}" \
    :: "checker $layout, single header" "$out/checker_single" "${files[@]}" \
    :: "checker $layout, shipped" "$bin/checker" "${files[@]}" | tee -a "$times"
done
files=("$data/ints/input.txt" "$data/ints/output.txt" "$data/ints/answer.txt")
cat "${files[@]}" >/dev/null
"$bin/bench_time" "$rounds" "integers checker, library" "$out/integers_lib" "${files[@]}" \
  :: "integers checker, single header" "$out/integers_single" "${files[@]}" | tee -a "$times"
"$bin/bench_time" "$rounds" "validator, library" sh -c 'exec "$0" <"$1"' "$out/validator_lib" "$data/validator.txt" \
  :: "validator, single header" sh -c 'exec "$0" <"$1"' "$out/validator_single" "$data/validator.txt" |
  tee -a "$times"

median() { awk -v name="$1" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i == "median") print $(i + 1) }' "$times"; }
ratio() { awk -v a="$(median "$1, single header")" -v b="$(median "$1, ${2:-library}")" 'BEGIN { print a / b }'; }

declare -A startup_ir
if command -v valgrind >/dev/null; then
  mkdir -p "$data/one" "$data/bin"
  printf '1\n' >"$data/one/input.txt"
  printf 'YES\n' >"$data/one/output.txt"
  printf 'YES\n' >"$data/one/answer.txt"
  # A static program's start-up reads its own path: both from paths of one length.
  cp "$out/checker_lib" "$data/bin/lib"
  cp "$out/checker_single" "$data/bin/one"
  for program in lib one; do
    startup_ir[$program]=$(env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null "$data/bin/$program" \
      "$data/one/input.txt" "$data/one/output.txt" "$data/one/answer.txt" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  done
  echo "start-up instructions (callgrind): checker, library ${startup_ir[lib]}, single header ${startup_ir[one]}"
fi

verdict() {  # NAME VALUE LIMIT
  awk -v name="$1" -v v="$2" -v limit="$3" 'BEGIN {
    printf "%-60s %8.3f  (at most %s)  %s\n", name, v, limit, (v != "" && v + 0 <= limit + 0) ? "met" : "NOT met" }'
}
echo
echo "== Targets: single header against library, ratio of medians"
verdict "checker, identical answers" "$(ratio "checker identical")" 1.03
verdict "checker, messy answers" "$(ratio "checker messy")" 1.03
verdict "integers checker" "$(ratio "integers checker")" 1.03
verdict "validator" "$(ratio "validator")" 1.03
awk -v a="$(ratio "checker messy" shipped)" \
  'BEGIN { printf "%-60s %8.3f\n", "checker, messy answers, against the shipped -O3 build", a }'
if [[ -n ${startup_ir[lib]:-} ]]; then
  verdict "checker start-up instructions" "$(awk -v a="${startup_ir[one]}" -v b="${startup_ir[lib]}" 'BEGIN { print a / b }')" 1.03
fi
for name in checker_single integers_single validator_single; do
  verdict "compile seconds, $name (g++ -g -O2 -std=gnu++23 -static)" "${compile_s[$name]}" 3
done
