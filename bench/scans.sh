#!/usr/bin/env bash
# The reading layer's scans in one run, this tree against the base commit
# (BASE, default 0faa156, built in a worktree with the same flags), against
# cat of the same files and, for numbers, against a checker written by hand
# on strtoll / strtod (bench/scans/by_hand_checker.cc):
#   integers   integers_checker (readInt), 10^7 integers a file;
#   reals      reals_checker (readReal), 10^6 reals a file;
#   validator  bench/validator's ints_validator, 10^7 integers, one a line;
#   YES/NO     the checker on 10^7 identical answers;
#   start-up   checker, checker-kattis (a judgemessage.txt left by an
#              earlier run in its feedback directory) and checker-cms on a
#              one-line test.
# Each prints wall-time medians and ratios; with valgrind, the instructions
# of each program, per number or line (a one-line run's taken off) on
# COUNTED numbers or lines, which a busy machine does not move. It prints
# figures and never fails on them.
#
#   bash bench/scans.sh       INTS=1000000 REALS=100000 ANSWERS=1000000 bash bench/scans.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
base=${BASE:-0faa156}
ints=${INTS:-10000000}
reals=${REALS:-1000000}
answers=${ANSWERS:-10000000}
counted=${COUNTED:-1000000}
rounds=${ROUNDS:-11}
startup_rounds=${STARTUP_ROUNDS:-300}
jobs=${JOBS:-4}

# A tree's library, installed, and the programs built against it.
build_tree() {  # SOURCE BUILD
  local source=$1 build=$2
  cmake -S "$source" -B "$build/lib" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build/lib" -j "$jobs" >/dev/null
  cmake --install "$build/lib" --prefix "$build/prefix" >/dev/null
  cmake -S "$root/bench/scans" -B "$build/programs" -DCMAKE_PREFIX_PATH="$build/prefix" >/dev/null
  cmake --build "$build/programs" -j "$jobs" >/dev/null
}

new=$root/build-bench-scans/new
old=$root/build-bench-scans/base
build_tree "$root" "$new"
base_tree=$root/build-bench-scans/base-tree
if [[ ! -d $base_tree ]]; then git worktree add --detach "$base_tree" "$base" >/dev/null 2>&1; fi
build_tree "$base_tree" "$old"
c++ -O2 -o "$root/build-bench-scans/by_hand_checker" bench/scans/by_hand_checker.cc
by_hand=$root/build-bench-scans/by_hand_checker
bin=$new/lib/bin

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
field() {  # FILE LABEL FIELD
  awk -v name="$2" -v field="$3" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i == field) print $(i + 1) }' "$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
count_ir() {
  env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
have_valgrind=false
command -v valgrind >/dev/null && have_valgrind=true
# Instructions per item of a program on the counted test, its one-line run
# taken off: PROGRAM_LABEL ITEMS COUNTED_ARGS... -- ONE_LINE_ARGS...
per_item() {
  local label=$1 items=$2
  shift 2
  local counted_args=() one_args=()
  while [[ $1 != -- ]]; do counted_args+=("$1"); shift; done
  shift
  one_args=("$@")
  print_per_item "$label" "$items" "$(count_ir "${counted_args[@]}")" "$(count_ir "${one_args[@]}")"
}
print_per_item() {  # LABEL ITEMS COUNTED_INSTRUCTIONS ONE_LINE_INSTRUCTIONS
  awk -v l="$1" -v n="$2" -v a="$3" -v b="$4" 'BEGIN { printf "  %-34s %8.1f instructions an item\n", l, (a - b) / n }'
}

echo "== $(nproc) cores; this tree against $base ($(git -C "$base_tree" log -1 --format=%h))"

numbers() {  # KIND COUNT GENERATOR
  local kind=$1 count=$2 generator=$3 dir=$data/$1
  mkdir -p "$dir" "$dir/counted" "$dir/one"
  "$bin/$generator" "$count" "$dir"
  "$bin/$generator" "$counted" "$dir/counted"
  "$bin/$generator" 1 "$dir/one"
  local files=("$dir/input.txt" "$dir/output.txt" "$dir/answer.txt")
  local size=$(($(stat -c %s "$dir/output.txt") + $(stat -c %s "$dir/answer.txt")))
  echo
  echo "== $kind: $count a file ($((size / 1000000)) MB in both files; $rounds rounds, alternating)"
  cat "$dir/output.txt" "$dir/answer.txt" >/dev/null
  "$bin/bench_time" "$rounds" "cat out ans" cat "$dir/output.txt" "$dir/answer.txt" \
    :: "base ${kind}_checker" "$old/programs/${kind}_checker" "${files[@]}" \
    :: "new ${kind}_checker" "$new/programs/${kind}_checker" "${files[@]}" \
    :: "by hand, strto*" "$by_hand" "$kind" "${files[@]}" | tee "$data/$kind.txt"
  local cat_s
  cat_s=$(field "$data/$kind.txt" "cat out ans" median)
  echo "  ratio to cat: base $(ratio "$(field "$data/$kind.txt" "base" median)" "$cat_s")," \
    "new $(ratio "$(field "$data/$kind.txt" "new" median)" "$cat_s")," \
    "by hand $(ratio "$(field "$data/$kind.txt" "by hand" median)" "$cat_s")"
  if $have_valgrind; then
    local c=("$dir/counted/input.txt" "$dir/counted/output.txt" "$dir/counted/answer.txt")
    local o=("$dir/one/input.txt" "$dir/one/output.txt" "$dir/one/answer.txt")
    echo "  callgrind, $counted a file, two reads an item:"
    per_item "base" "$((2 * counted))" "$old/programs/${kind}_checker" "${c[@]}" -- "$old/programs/${kind}_checker" "${o[@]}"
    per_item "new" "$((2 * counted))" "$new/programs/${kind}_checker" "${c[@]}" -- "$new/programs/${kind}_checker" "${o[@]}"
    per_item "by hand" "$((2 * counted))" "$by_hand" "$kind" "${c[@]}" -- "$by_hand" "$kind" "${o[@]}"
  fi
}
numbers integers "$ints" gen_ints
numbers reals "$reals" gen_reals

echo
echo "== validator: $ints integers, one a line ($rounds rounds, alternating)"
test=$data/validator.txt
"$bin/gen_validator_ints" "$ints" 1 "$test"
"$bin/gen_validator_ints" "$counted" 1 "$data/validator_counted.txt"
"$bin/gen_validator_ints" 1 1 "$data/validator_one.txt"
cat "$test" >/dev/null
"$bin/bench_time" "$rounds" "cat" cat "$test" \
  :: "base ints_validator" "$old/programs/ints_validator" "<$test" \
  :: "new ints_validator" "$new/programs/ints_validator" "<$test" | tee "$data/validator.times"
cat_s=$(field "$data/validator.times" "cat" median)
echo "  ratio to cat: base $(ratio "$(field "$data/validator.times" "base" median)" "$cat_s")," \
  "new $(ratio "$(field "$data/validator.times" "new" median)" "$cat_s")"
if $have_valgrind; then
  echo "  callgrind, $counted integers:"
  for side in base new; do
    program=$old/programs/ints_validator
    [[ $side == new ]] && program=$new/programs/ints_validator
    # The test on standard input, which the counted program inherits.
    print_per_item "$side" "$counted" "$(count_ir "$program" <"$data/validator_counted.txt")" \
      "$(count_ir "$program" <"$data/validator_one.txt")"
  done
fi

echo
echo "== YES/NO: $answers identical answers ($rounds rounds, alternating)"
mkdir -p "$data/yes_no" "$data/yes_no_counted" "$data/yes_no_one"
"$bin/gen_answers" "$answers" identical "$data/yes_no"
"$bin/gen_answers" "$counted" identical "$data/yes_no_counted"
"$bin/gen_answers" 1 identical "$data/yes_no_one"
yn=("$data/yes_no/input.txt" "$data/yes_no/output.txt" "$data/yes_no/answer.txt")
cat "$data/yes_no/output.txt" "$data/yes_no/answer.txt" >/dev/null
"$bin/bench_time" "$rounds" "cat out ans" cat "$data/yes_no/output.txt" "$data/yes_no/answer.txt" \
  :: "base checker" "$old/prefix/bin/checker" "${yn[@]}" \
  :: "new checker" "$new/prefix/bin/checker" "${yn[@]}" | tee "$data/yes_no.times"
cat_s=$(field "$data/yes_no.times" "cat out ans" median)
echo "  ratio to cat: base $(ratio "$(field "$data/yes_no.times" "base" median)" "$cat_s")," \
  "new $(ratio "$(field "$data/yes_no.times" "new" median)" "$cat_s")"
if $have_valgrind; then
  echo "  callgrind, $counted lines:"
  c=("$data/yes_no_counted/input.txt" "$data/yes_no_counted/output.txt" "$data/yes_no_counted/answer.txt")
  o=("$data/yes_no_one/input.txt" "$data/yes_no_one/output.txt" "$data/yes_no_one/answer.txt")
  per_item "base" "$counted" "$old/prefix/bin/checker" "${c[@]}" -- "$old/prefix/bin/checker" "${o[@]}"
  per_item "new" "$counted" "$new/prefix/bin/checker" "${c[@]}" -- "$new/prefix/bin/checker" "${o[@]}"
fi

echo
echo "== Start-up, one-line test ($startup_rounds runs each, alternating)"
one=$data/start
mkdir -p "$one/feedback"
printf '1\n' >"$one/input.txt"
printf 'YES\n' >"$one/answer.txt"
printf 'YES\n' >"$one/output.txt"
# As a judge that reuses its feedback directory leaves it.
printf 'wrong answer an earlier run of the checker said more than this one\n' >"$one/feedback/judgemessage.txt"
run_args() {  # TREE PROTOCOL: the command line of that checker on the test
  case $2 in
    classic) echo "$1/prefix/bin/checker $one/input.txt $one/output.txt $one/answer.txt" ;;
    kattis) echo "$1/prefix/bin/checker-kattis $one/input.txt $one/answer.txt $one/feedback/ <$one/output.txt" ;;
    cms) echo "$1/prefix/bin/checker-cms $one/input.txt $one/answer.txt $one/output.txt" ;;
  esac
}
timed=()
for tree in base new; do
  dir=$old
  [[ $tree == new ]] && dir=$new
  for protocol in classic kattis cms; do
    [[ ${#timed[@]} -gt 0 ]] && timed+=(::)
    # shellcheck disable=SC2207
    timed+=("$tree $protocol" $(run_args "$dir" "$protocol"))
  done
done
"$bin/bench_time" "$startup_rounds" "${timed[@]}" | tee "$data/start.times"
for tree in base new; do
  classic_s=$(field "$data/start.times" "$tree classic" median)
  echo "  $tree: kattis $(ratio "$(field "$data/start.times" "$tree kattis" median)" "$classic_s")," \
    "cms $(ratio "$(field "$data/start.times" "$tree cms" median)" "$classic_s") times $tree classic"
done
if $have_valgrind; then
  echo "  callgrind instructions (empty environment) and system calls:"
  for tree in base new; do
    dir=$old
    [[ $tree == new ]] && dir=$new
    for protocol in classic kattis cms; do
      read -r -a command <<<"$(run_args "$dir" "$protocol")"
      input=/dev/null
      if [[ ${command[-1]} == \<* ]]; then input=${command[-1]#<}; unset 'command[-1]'; fi
      ir=$({ env -i valgrind --tool=callgrind --callgrind-out-file=/dev/null "${command[@]}" <"$input" 2>&1 >/dev/null ||
             true; } | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
      calls=""
      if command -v strace >/dev/null; then
        calls=$(strace -f -c -o "$data/strace.txt" "${command[@]}" <"$input" >/dev/null 2>&1 || true; awk '$NF == "total" { print $4 }' "$data/strace.txt")
      fi
      printf '  %-14s %9s instructions  %3s system calls\n' "$tree $protocol" "$ir" "$calls"
    done
  done
fi
