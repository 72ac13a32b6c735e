#!/usr/bin/env bash
# Cross-builds the checker, the library and the test suite for 64-bit Windows
# with MinGW-w64 into build-windows/, and runs the suite under wine; then
# checks that the programs import only system DLLs, makes the ZIP package and
# builds examples/own_checker against it. With CI=true, warnings are errors.
#   bash scripts/test_windows.sh      (or: bash scripts/test.sh --windows)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

bash scripts/windows_deps.sh

toolchain=$src/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc 2>/dev/null || echo 2)
warning_flags=()
if [[ ${CI:-} == true ]]; then warning_flags+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON); fi

fail() {
  echo "test_windows: FAILED: $*" >&2
  exit 1
}
pass() { echo "test_windows: ok: $*"; }

# --- Wine, in a prefix of its own --------------------------------------------
# Wine's first process starts services that keep its stdout and stderr open;
# ctest and test discovery would wait for them forever. So the server and the
# prefix are set up first, with their stdio on /dev/null, and that server
# alone is stopped at the end.
work=$(mktemp -d)
export WINEPREFIX=$work/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
unset DISPLAY
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
stop_wine() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_wine EXIT
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1 || fail "wineserver -p did not start"
wineboot --init </dev/null >/dev/null 2>&1 || fail "wineboot --init failed"

# --- GoogleTest, built once with the toolchain -------------------------------
# Debian ships its sources only; the build is kept in build-windows-deps/,
# keyed by the packaged version.
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)
gtest_prefix=$src/build-windows-deps/googletest-$gtest_version
if [[ ! -f $gtest_prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
  rm -rf "$gtest_prefix" "$gtest_prefix-build"
  cmake -S /usr/src/googletest -B "$gtest_prefix-build" --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$gtest_prefix-build" -j "$jobs" >/dev/null
  cmake --install "$gtest_prefix-build" >/dev/null
  rm -rf "$gtest_prefix-build"
fi

# --- Build and test -----------------------------------------------------------
build=$src/build-windows
# Tests on whatever the folder's cache says, as in test.sh.
cmake -S . -B "$build" --toolchain "$toolchain" "${warning_flags[@]}" \
  -DBUILD_TESTING=ON -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"
cmake --build "$build" -j "$jobs"
# Under load wine now and then fails to start a test program at all (no
# output, a failure within milliseconds); a test that fails is run up to
# twice more, so that only a fault that repeats fails the run.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:3

# --- Only system DLLs ---------------------------------------------------------
for exe in "$build"/bin/*.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  while read -r dll; do
    case "${dll^^}" in
      KERNEL32.DLL | MSVCRT.DLL | USER32.DLL | SHELL32.DLL | ADVAPI32.DLL | API-MS-WIN-CRT-*.DLL) ;;
      *) fail "$(basename "$exe") imports $dll" ;;
    esac
  done <<<"$dlls"
done
pass "the programs import only system DLLs"

# --- The ZIP package, and a checker of one's own built against it ------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$build/checker-$version-win64.zip
[[ -f $zip ]] || fail "cpack made no $(basename "$zip")"
unpacked=$work/unpacked
cmake -E make_directory "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
tree=$unpacked/checker-$version-win64
for f in bin/checker.exe bin/checker-kattis.exe bin/checker-cms.exe lib/libchecklib.a lib/libchecklib-kattis.a \
  lib/libchecklib-cms.a include/checklib/checklib/checklib.h \
  include/checklib/platform/platform.h include/checklib/checklib.hpp include/checklib/checklib-kattis.hpp \
  include/checklib/checklib-cms.hpp lib/cmake/checklib/checklibConfig.cmake \
  share/doc/checker/README.md share/doc/checker/judges.md \
  share/doc/checker/examples/own_checker/integers_checker.cc; do
  [[ -f $tree/$f ]] || fail "the package lacks $f"
done
pass "the package holds the program, the library, its headers, the CMake package and the docs"

own=$work/own-checker
# checklib_DIR, not a prefix path: the toolchain's find-root mode would re-root
# a prefix under the MinGW sysroot.
cmake -S examples/own_checker -B "$own" --toolchain "$toolchain" "${warning_flags[@]}" \
  -DCMAKE_BUILD_TYPE=Release -Dchecklib_DIR="$tree/lib/cmake/checklib" >"$work/own.log" ||
  { cat "$work/own.log"; fail "configure the example against the package"; }
cmake --build "$own" >>"$work/own.log" 2>&1 || { cat "$work/own.log"; fail "build the example"; }
# shellcheck source=scripts/expect_run.sh
source "$src/scripts/expect_run.sh"
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
cd examples/own_checker/sample
expect_run "own checker from the package: accepted" 0 'ok 3 numbers \n' \
  "$wine64" "$own/integers_checker.exe" input.txt output.txt answer.txt
expect_run "own checker from the package: wrong answer" 1 'wrong answer Wrong number 3: 41 <> 40 \n' \
  "$wine64" "$own/integers_checker.exe" input.txt wrong.txt answer.txt
expect_run "packaged checker.exe on examples/yes_no" 0 'ok Ok \n' \
  "$wine64" "$tree/bin/checker.exe" ../../yes_no/input.txt ../../yes_no/output.txt ../../yes_no/answer.txt
# The scored example for the package format, its output on standard input.
mkdir -p "$work/partial/feedback"
cp ../partial_sample/* "$work/partial/"
cd "$work/partial"
got=0
"$wine64" "$own/partial_checker-kattis.exe" input.txt answer.txt feedback <half.txt >/dev/null 2>&1 || got=$?
[[ $got == 42 ]] || fail "partial_checker-kattis.exe: exit status $got, expected 42"
[[ $(cat feedback/score.txt) == 0.5 ]] || fail "partial_checker-kattis.exe: score.txt $(cat feedback/score.txt)"
pass "own checker from the package, kattis protocol: a partial score"
got=0
score=$("$wine64" "$own/partial_checker-cms.exe" input.txt answer.txt half.txt 2>/dev/null) || got=$?
[[ $got == 0 && $score == 0.5 ]] || fail "partial_checker-cms.exe: exit status $got, outcome '$score'"
pass "own checker from the package, cms protocol: a partial score"
cd "$src"

# The problem package's input validator on the ZIP's single header alone,
# compiled with MinGW as a setter's own file: the sample is valid, a
# trailing space is not.
single=$work/single-header-validator
mkdir -p "$single"
cp examples/packages/legacy/pairsum/input_validators/pairsum_input/validator.cc "$single/"
x86_64-w64-mingw32-g++ -O2 -std=c++20 -static -Wall -Wextra -Wpedantic -Werror -I"$tree/include/checklib" \
  -o "$single/validator.exe" "$single/validator.cc" || fail "the package's validator on the ZIP's header"
got=0
"$wine64" "$single/validator.exe" <examples/packages/legacy/pairsum/data/sample/1.in >/dev/null 2>&1 || got=$?
[[ $got == 42 ]] || fail "validator.exe on the single header: exit status $got on the sample, expected 42"
got=0
printf '2 5\n1 4 \n' | "$wine64" "$single/validator.exe" >/dev/null 2>&1 || got=$?
[[ $got == 43 ]] || fail "validator.exe on the single header: exit status $got on a trailing space, expected 43"
pass "a package's validator built with MinGW on the ZIP's checklib-kattis.hpp alone"
