#!/usr/bin/env bash
# Builds and runs the whole test suite.
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the same under AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --windows    cross-built for Windows, run under wine (scripts/test_windows.sh)
# With CI=true, warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--windows" ]]; then
  exec bash scripts/test_windows.sh
fi

dir=build
flags=()
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  flags+=(-DCHECKER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
if [[ "${CI:-}" == "true" ]]; then
  flags+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" "${flags[@]}"
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
