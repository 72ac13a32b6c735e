#!/usr/bin/env bash
# Builds and runs the whole test suite, always the tests of the tree as it is.
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the same under AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --release    the same as a Release build, the type a user picks first, in
#                                build-release/
#   scripts/test.sh --windows    hands over to scripts/test_windows.sh, with the
#                                arguments that follow
# With CI=true, warnings are errors. First installs, on Debian, what the suite
# needs and the machine lacks: the compiler, CMake, make, GoogleTest with
# gMock, and Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--windows" ]]; then
  shift
  if [[ ! -f scripts/test_windows.sh ]]; then
    echo "test.sh: --windows needs scripts/test_windows.sh, which this tree does not have" >&2
    exit 1
  fi
  exec bash scripts/test_windows.sh "$@"
fi

# Every setting the suite relies on is given here, so that whatever a build
# folder's cache holds (tests switched off by an install build, another build
# type, the sanitizers, warnings as errors from a CI run) the tests built and
# run are the current ones.
dir=build
flags=(-DBUILD_TESTING=ON -DCHECKER_FUZZ=OFF -DCHECKER_CLANG_TIDY=OFF)
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  flags+=(-DCHECKER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
elif [[ "${1:-}" == "--release" ]]; then
  dir=build-release
  flags+=(-DCHECKER_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release)
else
  flags+=(-DCHECKER_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if [[ "${CI:-}" == "true" ]]; then
  flags+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
else
  flags+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=OFF)
fi

source scripts/install_missing.sh
need_command cmake cmake
need_command g++ g++
need_command make make
need_command python3 python3  # scripts/single_header.py, which makes the single headers
need_package libgtest-dev libgmock-dev libbenchmark-dev
install_missing test.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" "${flags[@]}"
cmake --build "$dir" -j "$jobs"
# Without GoogleTest the build above still succeeds, with the tests left out;
# here that is a failure, not a pass over the few tests that remain. Asked of
# the build, not of the folder, where test programs of an earlier build may
# still lie.
if ! cmake --build "$dir" -j "$jobs" --target unit_tests e2e_tests >/dev/null 2>&1; then
  echo "test.sh: no unit or e2e tests were built; CMake found no GoogleTest (see its message above)" >&2
  exit 1
fi
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
