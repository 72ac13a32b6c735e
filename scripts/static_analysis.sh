#!/usr/bin/env bash
# Static analysis of every source of the project, shipped code, tests and
# fuzz targets: clang-tidy 14 with the checks in .clang-tidy, then cppcheck.
# Any finding of either fails the script. Uses its own build-analysis/ for
# the compilation database; nothing is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-analysis
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

sources="^$(pwd)/(platform|textutil|checklib|checker|runner|tests|fuzz|bench)/"
status=0

echo "static analysis: clang-tidy"
if ! run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$dir" -j "$jobs" -quiet "$sources" \
     >"$dir/clang-tidy.log" 2>&1; then
  grep -E -A6 '(warning|error): ' "$dir/clang-tidy.log" | head -200
  echo "static analysis: clang-tidy found faults (full log: $dir/clang-tidy.log)"
  status=1
fi

echo "static analysis: cppcheck"
# The programs joined on the single headers (single_header/programs/) are
# the sources above put together, made only by a build: they are analysed
# where they are written, and left out of the database cppcheck reads.
mkdir -p "$dir/cppcheck"
python3 - "$dir/compile_commands.json" "$dir/cppcheck/compile_commands.json" "$(pwd)/$dir/single_header/" <<'PYTHON'
import json, sys
entries = json.load(open(sys.argv[1]))
json.dump([e for e in entries if not e["file"].startswith(sys.argv[3])], open(sys.argv[2], "w"))
PYTHON
if ! cppcheck --project="$dir/cppcheck/compile_commands.json" --std=c++20 \
     --enable=warning,performance,portability \
     --library=googletest --library=scripts/cppcheck_gtest.cfg \
     --suppress=missingIncludeSystem --inline-suppr --cppcheck-build-dir="$dir/cppcheck" \
     --error-exitcode=1 -q -j "$jobs" 2>"$dir/cppcheck.log"; then
  cat "$dir/cppcheck.log"
  echo "static analysis: cppcheck found faults"
  status=1
fi

if (( status == 0 )); then echo "static analysis: clean"; fi
exit "$status"
