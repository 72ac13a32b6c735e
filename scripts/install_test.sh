#!/usr/bin/env bash
# Checks what a user gets from `cmake --install` and from the .deb:
#   - a Release build installed into a temporary prefix holds exactly the
#     files listed below, and libchecklib.a holds the whole library;
#   - the installed checker is static and runs on the bundled example, and
#     so is checklib-run, which runs it and the guess example;
#   - the package's input validator builds on the installed single header
#     alone and judges a valid and an invalid test;
#   - examples/own_checker builds against the installed tree through
#     find_package (with exceptions) and through pkg-config (without), and
#     each build gives the expected verdicts; examples/validators builds
#     through find_package for both of its protocols and judges its samples;
#   - cpack makes a .deb with the right metadata and no dependencies, holding
#     the same files under /usr, and its checker runs;
#   - the manual page renders without a single warning.
# With --sanitize, instead: a build under AddressSanitizer and UBSan installs a
# library whose CMake package and checklib.pc carry the sanitizer link flags,
# and examples/own_checker builds against it both ways and gives the expected
# verdicts.
# Exits non-zero at the first failure. With CI=true, warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
sanitize=false
if [[ ${1:-} == --sanitize ]]; then sanitize=true; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)

fail() {
  echo "install_test: FAILED: $*" >&2
  exit 1
}
pass() { echo "install_test: ok: $*"; }

# shellcheck source=scripts/expect_run.sh
source "$src/scripts/expect_run.sh"

# expect_static BINARY
expect_static() {
  local out
  out=$(ldd "$1" 2>&1 || true)
  [[ $out == *"not a dynamic executable"* || $out == *"statically linked"* ]] ||
    fail "$1 is dynamic: $out"
  pass "$1 is static"
}

# run_consumer FOLDER HOW: the examples' verdicts on their samples, and
# that each program is static.
run_consumer() {
  local dir=$1 how=$2 bin=$1/integers_checker
  if ! $sanitize; then
    for program in integers_checker reals_checker path_checker partial_checker cases_checker words_checker; do
      for suffix in "" -kattis -cms; do expect_static "$dir/$program$suffix"; done
    done
  fi
  cd "$src/examples/own_checker/sample"
  expect_run "$how: accepted" 0 'ok 3 numbers \n' "$bin" input.txt output.txt answer.txt
  expect_run "$how: wrong answer" 1 'wrong answer Wrong number 3: 41 <> 40 \n' \
    "$bin" input.txt wrong.txt answer.txt
  expect_run "$how: extra output" 2 'wrong output format Extra information in output file \n' \
    "$bin" input.txt extra.txt answer.txt
  expect_run "$how: no jury answer" 3 'FAIL no jury answer \n' "$bin" input.txt output.txt missing.txt
  expect_run "$how: wrong answer, plain result file" 0 '\n' \
    "$bin" input.txt wrong.txt answer.txt "$work/result.txt"
  printf '.Quivrel Result Number = 1\r\n.Result name (optional) = wrong answer \r\n.Check Comments = Wrong number 3: 41 <> 40\r\n' \
    >"$work/result.expected"
  cmp -s "$work/result.txt" "$work/result.expected" || fail "$how: result file: $(od -c "$work/result.txt")"
  pass "$how: result file"
  # The whole int64 range, and a malformed number.
  printf -- '-9223372036854775808 9223372036854775807\n' >"$work/extremes.txt"
  expect_run "$how: int64 limits" 0 'ok 2 numbers \n' "$bin" input.txt "$work/extremes.txt" "$work/extremes.txt"
  printf -- '-7 012 40\n' >"$work/leading_zero.txt"
  expect_run "$how: malformed integer" 2 'wrong output format line 1: expected an integer, found "012" (leading zero) \n' \
    "$bin" input.txt "$work/leading_zero.txt" answer.txt

  cd "$src/examples/own_checker/reals_sample"
  expect_run "$how: reals accepted" 0 'ok 3 numbers \n' "$dir/reals_checker" input.txt output.txt answer.txt
  expect_run "$how: reals wrong" 1 'wrong answer number 2: -0.2501 instead of -0.25 \n' \
    "$dir/reals_checker" input.txt wrong.txt answer.txt

  cd "$src/examples/own_checker/path_sample"
  local path=$dir/path_checker
  expect_run "$how: shortest path" 0 'ok path of 2 edges \n' "$path" input.txt output.txt answer.txt
  expect_run "$how: longer path" 1 'wrong answer path of 3 edges, the shortest has 2 \n' \
    "$path" input.txt longer.txt answer.txt
  expect_run "$how: invalid path" 1 'wrong answer vertex 2 of the path: no edge 1-3 \n' \
    "$path" input.txt invalid.txt answer.txt
  expect_run "$how: jury not optimal" 3 'FAIL jury answer is not optimal: 2 < 3 \n' \
    "$path" input.txt output.txt weak_answer.txt

  # The checker with a score, as each judge protocol reports it.
  cd "$src/examples/own_checker/partial_sample"
  local partial=$dir/partial_checker
  expect_run "$how: classic, all right" 0 'ok 4 of 4 right \n' "$partial" input.txt output.txt answer.txt
  expect_run "$how: classic, half right" 1 'wrong answer Score 0.5: 2 of 4 right; number 3: 0 <> 3 \n' \
    "$partial" input.txt half.txt answer.txt
  expect_kattis "$how: kattis, half right" "$partial-kattis" half.txt 42 \
    'ok 2 of 4 right; number 3: 0 <> 3 \n' 'judgemessage.txt:ok 2 of 4 right; number 3: 0 <> 3\n' \
    'score.txt:0.5\n' 'teammessage.txt:2 of 4 numbers are right\n'
  expect_kattis "$how: kattis, none right" "$partial-kattis" wrong.txt 43 \
    'wrong answer 0 of 4 right; number 1: 0 <> 1 \n' 'judgemessage.txt:wrong answer 0 of 4 right; number 1: 0 <> 1\n' \
    'teammessage.txt:0 of 4 numbers are right\n'
  expect_cms "$how: cms, half right" "$partial-cms" half.txt 0 '0.5\n' \
    '2 of 4 numbers are right\nADMIN_MESSAGE: ok 2 of 4 right; number 3: 0 <> 3\n'
  expect_cms "$how: cms, all right" "$partial-cms" output.txt 0 '1.0\n' \
    '4 of 4 numbers are right\nADMIN_MESSAGE: ok 4 of 4 right\n'

  # Expected words, and UTF-8 words in any letter case.
  cd "$src/examples/own_checker/cases_sample"
  expect_run "$how: cases accepted" 0 'ok 3 cases \n' "$dir/cases_checker" input.txt output.txt answer.txt
  expect_run "$how: cases wrong" 1 'wrong answer line 3: case 3: 13 <> 12 \n' \
    "$dir/cases_checker" input.txt wrong.txt answer.txt
  expect_run "$how: cases malformed" 2 'wrong output format line 2: expected "#2:", found "#2" \n' \
    "$dir/cases_checker" input.txt malformed.txt answer.txt
  cd "$src/examples/own_checker/words_sample"
  expect_run "$how: words accepted" 0 'ok 3 words \n' "$dir/words_checker" input.txt output.txt answer.txt
  expect_run "$how: words wrong" 1 'wrong answer line 1: word 3: \xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 <> \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \n' \
    "$dir/words_checker" input.txt wrong.txt answer.txt
  cd "$src"
}

# expect_kattis NAME PROGRAM OUTPUT STATUS STDERR FILE:BYTES...: PROGRAM run
# as the package format runs a validator, on input.txt and answer.txt of the
# current folder with OUTPUT on standard input, ends with STATUS, writes
# exactly STDERR and leaves exactly the feedback files given.
expect_kattis() {
  local name=$1 program=$2 output=$3 status=$4 stderr=$5
  shift 5
  local feedback=$work/feedback got=0
  rm -rf "$feedback" "$work/feedback.expected"
  mkdir -p "$feedback" "$work/feedback.expected"
  "$program" input.txt answer.txt "$feedback/" <"$output" >"$work/stdout" 2>"$work/stderr" || got=$?
  [[ $got == "$status" ]] || fail "$name: exit status $got, expected $status; stderr: $(cat "$work/stderr")"
  [[ ! -s $work/stdout ]] || fail "$name: wrote to standard output: $(cat "$work/stdout")"
  printf '%b' "$stderr" >"$work/stderr.expected"
  cmp -s "$work/stderr" "$work/stderr.expected" || fail "$name: standard error $(cat "$work/stderr")"
  local file
  for file in "$@"; do printf '%b' "${file#*:}" >"$work/feedback.expected/${file%%:*}"; done
  diff -r "$work/feedback.expected" "$feedback" >&2 || fail "$name: feedback files differ"
  pass "$name"
}

# expect_cms NAME PROGRAM OUTPUT STATUS STDOUT STDERR: PROGRAM run as CMS runs
# a checker, on input.txt, answer.txt and OUTPUT of the current folder.
expect_cms() {
  local name=$1 program=$2 output=$3 status=$4 stdout=$5 stderr=$6 got=0
  "$program" input.txt answer.txt "$output" >"$work/stdout" 2>"$work/stderr" </dev/null || got=$?
  [[ $got == "$status" ]] || fail "$name: exit status $got, expected $status; stderr: $(cat "$work/stderr")"
  printf '%b' "$stdout" >"$work/stdout.expected"
  printf '%b' "$stderr" >"$work/stderr.expected"
  cmp -s "$work/stdout" "$work/stdout.expected" || fail "$name: standard output $(cat "$work/stdout")"
  cmp -s "$work/stderr" "$work/stderr.expected" || fail "$name: standard error $(cat "$work/stderr")"
  pass "$name"
}

# expect_validator NAME PROGRAM TEST STATUS STDERR: the validator, given TEST
# on standard input, ends with STATUS and writes exactly STDERR, nothing
# else.
expect_validator() {
  local name=$1 program=$2 test=$3 status=$4 stderr=$5 got=0
  "$program" <"$test" >"$work/stdout" 2>"$work/stderr" || got=$?
  [[ $got == "$status" ]] || fail "$name: exit status $got, expected $status; stderr: $(cat "$work/stderr")"
  [[ ! -s $work/stdout ]] || fail "$name: wrote to standard output: $(cat "$work/stdout")"
  printf '%b' "$stderr" >"$work/stderr.expected"
  cmp -s "$work/stderr" "$work/stderr.expected" || fail "$name: standard error $(cat "$work/stderr")"
  pass "$name"
}

# check_validators: examples/validators, built against the tree installed in
# $prefix with checklib_add_validator for both protocols, judge their samples.
check_validators() {
  local dir=$work/validators
  cmake -S examples/validators -B "$dir" "${consumer_flags[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/validators-configure.log" || { cat "$work/validators-configure.log"; fail "configure the validators"; }
  cmake --build "$dir" >"$work/validators-build.log" 2>&1 ||
    { cat "$work/validators-build.log"; fail "build the validators"; }
  if ! $sanitize; then
    for program in aplusb_validator aplusb_validator-kattis graph_validator graph_validator-kattis; do
      expect_static "$dir/$program"
    done
  fi
  cd "$src/examples/validators/aplusb_sample"
  expect_validator "validator: valid" "$dir/aplusb_validator" valid.txt 0 'ok valid \n'
  expect_validator "validator: CR LF" "$dir/aplusb_validator" crlf.txt 3 \
    'FAIL line 1, column 2: expected a line end, found "\\r" \n'
  expect_validator "validator-kattis: valid" "$dir/aplusb_validator-kattis" valid.txt 42 ''
  expect_validator "validator-kattis: no final line end" "$dir/aplusb_validator-kattis" no_final_line_end.txt 43 \
    'line 4, column 4: expected a line end, found the end of data\n'
  cd "$src/examples/validators/graph_sample"
  expect_validator "graph validator: valid" "$dir/graph_validator" valid.txt 0 'ok 4 vertices, 4 edges \n'
  expect_validator "graph validator-kattis: disconnected" "$dir/graph_validator-kattis" disconnected.txt 43 \
    'the graph is not connected: 2 components\n'
  cd "$src"
}

# check_generators: examples/generators, built against the tree installed in
# $prefix with checklib_add_generator, writes the same test for the same
# arguments as in the tree, one the example validator accepts.
check_generators() {
  local dir=$work/generators
  cmake -S examples/generators -B "$dir" "${consumer_flags[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/generators-configure.log" || { cat "$work/generators-configure.log"; fail "configure the generators"; }
  cmake --build "$dir" >"$work/generators-build.log" 2>&1 ||
    { cat "$work/generators-build.log"; fail "build the generators"; }
  if ! $sanitize; then expect_static "$dir/graph_generator"; fi
  "$dir/graph_generator" 5 6 1 >"$work/generated.txt" || fail "graph_generator 5 6 1: exit status $?"
  printf '5 6\n1 3\n1 4\n2 1\n1 5\n4 3\n2 5\n' >"$work/generated.expected"
  cmp -s "$work/generated.txt" "$work/generated.expected" || fail "graph_generator 5 6 1: $(cat "$work/generated.txt")"
  pass "generator: the same test for the same arguments"
  expect_validator "generator: its test is valid" "$work/validators/graph_validator-kattis" "$work/generated.txt" 42 ''
}

# check_interactors: examples/interactive, built against the tree installed
# in $prefix with checklib_add_interactor, plays the guess game with its
# solutions through a pair of FIFOs.
check_interactors() {
  local dir=$work/interactive
  cmake -S examples/interactive -B "$dir" "${consumer_flags[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/interactive-configure.log" || { cat "$work/interactive-configure.log"; fail "configure the interactors"; }
  cmake --build "$dir" >"$work/interactive-build.log" 2>&1 ||
    { cat "$work/interactive-build.log"; fail "build the interactors"; }
  if ! $sanitize; then
    for program in guess_interactor guess_interactor-kattis relay_manager-cms; do expect_static "$dir/$program"; done
  fi
  local game=$work/game
  mkdir -p "$game/feedback"
  echo 377 >"$game/in.txt"
  mkfifo "$game/to_solution" "$game/from_solution"
  local solution name classic kattis protocol pid got
  for solution in binary_search:0:42 linear:1:43; do
    IFS=: read -r name classic kattis <<<"$solution"
    # The solution opens its output first, the interactor its input first:
    # neither open then waits for the other in a cycle.
    for protocol in classic kattis; do
      "$dir/guess_$name" >"$game/from_solution" <"$game/to_solution" &
      pid=$!
      got=0
      if [[ $protocol == classic ]]; then
        "$dir/guess_interactor" "$game/in.txt" "$game/out.txt" <"$game/from_solution" >"$game/to_solution" \
          2>"$game/err" || got=$?
        [[ $got == "$classic" ]] || fail "guess_interactor with $name: exit $got, expected $classic: $(cat "$game/err")"
      else
        "$dir/guess_interactor-kattis" "$game/in.txt" "$game/in.txt" "$game/feedback" <"$game/from_solution" \
          >"$game/to_solution" 2>"$game/err" || got=$?
        [[ $got == "$kattis" ]] || fail "guess_interactor-kattis with $name: exit $got, expected $kattis: $(cat "$game/err")"
      fi
      wait "$pid" || true
      pass "guess, $protocol protocol, with $name"
    done
  done
  # The same game through the installed checklib-run, with its transcript.
  if [[ -x $prefix/bin/checklib-run ]]; then
    mkdir -p "$game/tests" "$game/transcripts"
    echo 377 >"$game/tests/1.in"
    expect_exit "checklib-run: guess with binary_search" 0 "$prefix/bin/checklib-run" --tests "$game/tests" \
      --interactor "$dir/guess_interactor-kattis" --protocol kattis --transcript "$game/transcripts" \
      --judge all -- "$dir/guess_binary_search"
    [[ $(head -n 1 "$game/transcripts/1.interaction") == '>500' ]] ||
      fail "checklib-run: transcript $(cat "$game/transcripts/1.interaction")"
    expect_exit "checklib-run: guess with linear" 1 "$prefix/bin/checklib-run" --tests "$game/tests" \
      --interactor "$dir/guess_interactor" -- "$dir/guess_linear"
  fi
}

# expect_exit LABEL CODE COMMAND...: COMMAND exits with CODE.
expect_exit() {
  local label=$1 code=$2 got=0
  shift 2
  "$@" >"$work/exit.out" 2>&1 || got=$?
  [[ $got == "$code" ]] || fail "$label: exit $got, expected $code: $(cat "$work/exit.out")"
  pass "$label"
}

# check_consumers: examples/own_checker, built against the tree installed in
# $prefix both ways, gives the expected verdicts.
check_consumers() {
  # find_package, the compiler's defaults (exceptions on). A Debug build:
  # checklib_add_checker optimises all the same.
  local own_cmake own_make found last_opt
  own_cmake=$work/own-cmake
  cmake -S examples/own_checker -B "$own_cmake" "${consumer_flags[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/own-configure.log" || { cat "$work/own-configure.log"; fail "configure the example"; }
  found=$(sed -n 's/^checklib_DIR:PATH=//p' "$own_cmake/CMakeCache.txt")
  [[ $found == "$prefix/$libdir/cmake/checklib" ]] || fail "find_package found checklib in '$found'"
  cmake --build "$own_cmake" >"$work/own-build.log" 2>&1 || { cat "$work/own-build.log"; fail "build the example"; }
  last_opt=$(grep -o '"command": "[^"]*integers_checker.cc' "$own_cmake/compile_commands.json" | grep -o -- ' -O[0-9gs]*' | tail -1 || true)
  [[ $last_opt == " -O2" ]] || fail "checklib_add_checker compiles with '$last_opt' last, not -O2"
  pass "checklib_add_checker optimises a Debug build"
  run_consumer "$own_cmake" "example via find_package"

  # pkg-config, without exceptions or RTTI; the sanitizers need a dynamic
  # program.
  own_make=$work/own-make
  mkdir -p "$own_make"
  local ldflags=-static
  if $sanitize; then ldflags=; fi
  PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" make -s -C "$own_make" -f "$src/examples/own_checker/Makefile" \
    CXXFLAGS='-O2 -fno-exceptions -fno-rtti -Wall -Wextra' LDFLAGS="$ldflags" >"$work/own-make.log" 2>&1 ||
    { cat "$work/own-make.log"; fail "build the example with make"; }
  if grep -i 'warning' "$work/own-make.log"; then fail "the example gave warnings"; fi
  run_consumer "$own_make" "example via pkg-config"
  check_validators
  check_interactors
  check_generators
}

# --- Build and install -------------------------------------------------------
flags=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
consumer_flags=(-DCMAKE_BUILD_TYPE=Release)
if $sanitize; then flags+=(-DCHECKER_SANITIZE=ON -DCHECKER_BENCH=OFF); fi
if [[ ${CI:-} == true ]]; then
  flags+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
  consumer_flags+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
fi
build=$work/build
prefix=$work/prefix
cmake -S . -B "$build" "${flags[@]}" >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build"; }
if grep -i 'warning' "$work/build.log"; then fail "the build gave warnings"; fi
cmake --install "$build" --prefix "$prefix" >/dev/null

# --- The installed tree ------------------------------------------------------
archive=$(cd "$prefix" && find . -name libchecklib.a | sed 's|^\./||')
[[ -n $archive ]] || fail "no libchecklib.a installed"
libdir=${archive%/libchecklib.a}
pc_libs=$(sed -n 's/^Libs: //p' "$prefix/$libdir/pkgconfig/checklib.pc")
targets_file=$prefix/$libdir/cmake/checklib/checklibTargets.cmake

if $sanitize; then
  # The archive calls into the sanitizer runtimes: whoever links it must link them.
  [[ $pc_libs == '-L${libdir} -lchecklib -fsanitize=address,undefined' ]] ||
    fail "checklib.pc of a sanitizer build: Libs: $pc_libs"
  grep -qF 'INTERFACE_LINK_OPTIONS "-fsanitize=address,undefined"' "$targets_file" ||
    fail "the exported checklib::checklib of a sanitizer build has no -fsanitize link option"
  pass "the package carries the sanitizer link flags"
  check_consumers
  echo "install_test --sanitize: all passed"
  exit 0
fi
[[ $pc_libs == '-L${libdir} -lchecklib' ]] || fail "checklib.pc: Libs: $pc_libs"
for protocol in kattis cms; do
  libs=$(sed -n 's/^Libs: //p' "$prefix/$libdir/pkgconfig/checklib-$protocol.pc")
  [[ $libs == "-L\${libdir} -lchecklib-$protocol" ]] || fail "checklib-$protocol.pc: Libs: $libs"
done
! grep -q 'INTERFACE_LINK_OPTIONS' "$targets_file" || fail "the exported checklib::checklib imposes link options"
expected_files=(
  bin/checker
  bin/checklib-run
  share/man/man1/checklib-run.1.gz
  bin/checker-kattis
  bin/checker-cms
  bin/checker-tokens
  bin/checker-tokens-kattis
  bin/checker-tokens-cms
  "$libdir/libchecklib.a"
  "$libdir/libchecklib-kattis.a"
  "$libdir/libchecklib-cms.a"
  "$libdir/cmake/checklib/checklibCheckers.cmake"
  "$libdir/pkgconfig/checklib-kattis.pc"
  "$libdir/pkgconfig/checklib-cms.pc"
  include/checklib/checklib/checklib.h
  include/checklib/checklib/detail/input_stream_inline.h
  include/checklib/checklib/detail/quick_scan.h
  include/checklib/checklib/detail/validator_inline.h
  include/checklib/checklib/random.h
  include/checklib/checklib/interactor.h
  include/checklib/checklib/reading/byte_source.h
  include/checklib/checklib/validator.h
  include/checklib/platform/platform.h
  include/checklib/textutil/textutil.h
  include/checklib/checklib.hpp
  include/checklib/checklib-kattis.hpp
  include/checklib/checklib-cms.hpp
  "$libdir/cmake/checklib/checklibConfig.cmake"
  "$libdir/cmake/checklib/checklibConfigVersion.cmake"
  "$libdir/cmake/checklib/checklibTargets.cmake"
  "$libdir/cmake/checklib/checklibTargets-release.cmake"
  "$libdir/pkgconfig/checklib.pc"
  share/man/man1/checker.1.gz
  share/doc/checker/README.md
  share/doc/checker/LICENSE
  share/doc/checker/judges.md
  share/doc/checker/reference.md
)
for f in integers_checker.cc reals_checker.cc path_checker.cc partial_checker.cc cases_checker.cc words_checker.cc \
  CMakeLists.txt Makefile \
  cases_sample/input.txt cases_sample/answer.txt cases_sample/output.txt cases_sample/wrong.txt \
  cases_sample/malformed.txt words_sample/input.txt words_sample/answer.txt words_sample/output.txt \
  words_sample/wrong.txt \
  partial_sample/input.txt partial_sample/answer.txt partial_sample/output.txt partial_sample/half.txt \
  partial_sample/wrong.txt \
  sample/input.txt sample/answer.txt sample/output.txt sample/wrong.txt sample/extra.txt \
  reals_sample/input.txt reals_sample/answer.txt reals_sample/output.txt reals_sample/wrong.txt \
  path_sample/input.txt path_sample/answer.txt path_sample/weak_answer.txt path_sample/output.txt \
  path_sample/longer.txt path_sample/invalid.txt; do
  expected_files+=("share/doc/checker/examples/own_checker/$f")
done
for f in aplusb_validator.cc graph_validator.cc CMakeLists.txt aplusb_sample/valid.txt aplusb_sample/crlf.txt \
  aplusb_sample/out_of_range.txt aplusb_sample/two_spaces.txt aplusb_sample/no_final_line_end.txt \
  graph_sample/valid.txt graph_sample/repeated_edge.txt graph_sample/loop.txt graph_sample/disconnected.txt; do
  expected_files+=("share/doc/checker/examples/validators/$f")
done
for f in graph_generator.cc CMakeLists.txt; do
  expected_files+=("share/doc/checker/examples/generators/$f")
done
for f in CMakeLists.txt guess/guess_interactor.cc communication/relay_manager.cc \
  communication/solutions/relay.cc communication/solutions/relay_wrong.cc; do
  expected_files+=("share/doc/checker/examples/interactive/$f")
done
for f in binary_search chatty linear no_flush words zero; do
  expected_files+=("share/doc/checker/examples/interactive/guess/solutions/$f.cc")
done
printf '%s\n' "${expected_files[@]}" | sort >"$work/files.expected"
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/files.installed"
diff -u "$work/files.expected" "$work/files.installed" || fail "installed files differ from the list (- missing, + extra)"
pass "installed files"

# The one archive holds every unit of the library; the consumers below link
# nothing else.
ar t "$prefix/$archive" | sort >"$work/members"
for unit in platform_posix byte_source textutil finish input_stream start_up; do
  grep -qx "$unit.cc.o" "$work/members" || fail "libchecklib.a lacks $unit: $(tr '\n' ' ' <"$work/members")"
done
pass "libchecklib.a holds platform, textutil and checklib"

grep -qx 'Version: [0-9.]*' "$prefix/$libdir/pkgconfig/checklib.pc" || fail "checklib.pc has no version"
for program in checker checker-kattis checker-cms checker-tokens checker-tokens-kattis checker-tokens-cms \
  checklib-run; do
  expect_static "$prefix/bin/$program"
done

cd "$src/examples/yes_no"
expect_run "installed checker on examples/yes_no" 0 'ok Ok \n' \
  "$prefix/bin/checker" input.txt output.txt answer.txt
expect_kattis "installed checker-kattis on examples/yes_no" "$prefix/bin/checker-kattis" output.txt 42 \
  'ok Ok \n' 'judgemessage.txt:ok Ok\n'
expect_cms "installed checker-cms on examples/yes_no" "$prefix/bin/checker-cms" output.txt 0 '1.0\n' \
  'translate:success\nADMIN_MESSAGE: ok Ok\n'
expect_exit "installed checklib-run with the installed checker on examples/yes_no" 0 \
  "$prefix/bin/checklib-run" --input input.txt --answer answer.txt --checker "$prefix/bin/checker" -- cat output.txt
expect_exit "installed checklib-run, a wrong output" 1 \
  "$prefix/bin/checklib-run" --input input.txt --answer answer.txt --checker "$prefix/bin/checker" -- cat input.txt
cd "$src/examples/own_checker/reals_sample"
expect_run "installed checker-tokens, a tolerance" 0 'ok 3 tokens \n' \
  "$prefix/bin/checker-tokens" input.txt output.txt answer.txt --float-tolerance 1e-6
expect_kattis "installed checker-tokens-kattis, words" "$prefix/bin/checker-tokens-kattis" wrong.txt 43 \
  'wrong answer line 2, token 2: "-0.2501" instead of "-0.25" \n' \
  'judgemessage.txt:wrong answer line 2, token 2: "-0.2501" instead of "-0.25"\n'
cd "$src"
# --- The header's face --------------------------------------------------------
# A unit that includes checklib.h (or validator.h) alone gets the library's
# declarations and inline reads, and nothing that depends on the machine or
# the user's flags: no intrinsics header, and no macro of ours but the
# include guards, with the flags of an x86-64 build that has AVX2 on as well
# as without.
for header in checklib validator; do
  echo "#include \"checklib/$header.h\"" >"$work/face.cc"
  for machine in default avx2; do
    face_flags=(-std=c++20 -O2 -I"$prefix/include/checklib")
    if [[ $machine == avx2 && $(uname -m) == x86_64 ]]; then face_flags+=(-mavx2); fi
    c++ "${face_flags[@]}" -fsyntax-only -H "$work/face.cc" 2>"$work/face.h" ||
      { cat "$work/face.h"; fail "a unit that includes $header.h alone does not compile"; }
    if grep -E 'intrin\.h|cpuid\.h' "$work/face.h"; then fail "$header.h brings in an intrinsics header ($machine)"; fi
    c++ "${face_flags[@]}" -E -dM "$work/face.cc" | grep -E '^#define (CHECKLIB|CHECKER|PLATFORM|TEXTUTIL)_' |
      grep -vE '^#define [A-Z0-9_]+_H_ *$' >"$work/face.macros" || true
    [[ ! -s $work/face.macros ]] || fail "$header.h defines macros of the library ($machine): $(cat "$work/face.macros")"
  done
done
# The single headers are the whole library, its internals included: the
# seam is looked for in the headers' folders.
if [[ -e $prefix/include/checklib/platform/platform_internal.h ]] ||
  grep -rq 'installPlatform\|installedPlatform' "$prefix/include/checklib/checklib" \
    "$prefix/include/checklib/platform" "$prefix/include/checklib/textutil"; then
  fail "the platform's test seam is installed"
fi
pass "checklib.h or validator.h alone: no intrinsics header, no macro of the library, no test seam"

# --- The single headers -------------------------------------------------------
# The package's input validator, copied away from the header beside it, on
# the installed header alone with the problemtools compile; it takes the
# sample and refuses a test with a trailing space.
validator_dir=$work/single-header-validator
mkdir -p "$validator_dir"
cp examples/packages/legacy/pairsum/input_validators/pairsum_input/validator.cc "$validator_dir/"
g++ -g -O2 -std=gnu++23 -static -I"$prefix/include/checklib" -o "$validator_dir/validator" \
  "$validator_dir/validator.cc" || fail "the package's validator does not compile on the installed header"
got=0
"$validator_dir/validator" <examples/packages/legacy/pairsum/data/sample/1.in 2>/dev/null || got=$?
[[ $got == 42 ]] || fail "validator on the installed header: exit status $got on the sample, expected 42"
got=0
printf '2 5\n1 4 \n' | "$validator_dir/validator" 2>/dev/null || got=$?
[[ $got == 43 ]] || fail "validator on the installed header: exit status $got on a trailing space, expected 43"
pass "a package's validator built on the installed checklib-kattis.hpp alone"

# --- The example consumer, built against the installed tree -----------------
check_consumers
# --- The Debian package -------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/deb/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then fail "cpack made no single .deb: ${debs[*]}"; fi
deb=${debs[0]}
version=$(sed -n 's/^Version: //p' "$prefix/$libdir/pkgconfig/checklib.pc")
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == checker ]] || fail "package name '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "package version '$(field Version)', expected $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture '$(field Architecture)'"
[[ -z $(field Depends) && -z $(field Pre-Depends) ]] || fail "the static checker's package has dependencies: $(field Depends)"
[[ $(field Description) == "YES/NO answer checker"* ]] || fail "description '$(field Description)'"
[[ -n $(field Maintainer) ]] || fail "no maintainer"
pass "package metadata of $(basename "$deb")"

root=$work/root
dpkg-deb -x "$deb" "$root"
(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort) >"$work/files.packaged"
diff -u "$work/files.installed" "$work/files.packaged" || fail "the package's files under /usr differ from the installed tree"
pass "packaged files"
for program in checker checker-kattis checker-cms; do expect_static "$root/usr/bin/$program"; done
cd "$src/examples/yes_no"
expect_run "packaged checker on examples/yes_no" 0 'ok Ok \n' \
  "$root/usr/bin/checker" input.txt output.txt answer.txt
cd "$src"

# --- The manual page ---------------------------------------------------------
# render NAME COMMAND...: renders without a word on standard error.
render() {
  local name=$1
  shift
  "$@" >"$work/man.out" 2>"$work/man.err" || fail "$name: exit status $?: $(cat "$work/man.err")"
  [[ ! -s $work/man.err ]] || fail "$name: $(cat "$work/man.err")"
  # Bold is overstruck ("S\bS"); drop that before looking for a heading.
  sed 's/.\x08//g' "$work/man.out" >"$work/man.text"
  grep -q '^SYNOPSIS' "$work/man.text" || fail "$name: no SYNOPSIS heading in the output"
  pass "$name"
}
render "groff -man -ww" groff -man -ww -Tutf8 man/checker.1
render "man -l" env LC_ALL=C MANWIDTH=80 man --warnings -l man/checker.1
render "man -l, installed page" env LC_ALL=C MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/checker.1.gz"
render "groff -man -ww, checklib-run" groff -man -ww -Tutf8 man/checklib-run.1
render "man -l, installed checklib-run page" env LC_ALL=C MANWIDTH=80 man --warnings -l \
  "$prefix/share/man/man1/checklib-run.1.gz"

echo "install_test: all passed"
