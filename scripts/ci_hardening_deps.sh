#!/usr/bin/env bash
# Installs, from Debian's packages, what the hardening jobs need and a fresh
# machine may lack: clang 14 with its libFuzzer and sanitizer runtimes
# (scripts/fuzz.sh), clang-tidy 14 and cppcheck (scripts/static_analysis.sh),
# and the build and GoogleTest packages they all configure against.
# Idempotent: installs nothing, and updates no package list, when all is there.
set -euo pipefail
source "$(dirname "$0")/install_missing.sh"

need_package cmake g++ clang-14 libclang-rt-14-dev clang-tidy-14 cppcheck libgtest-dev libgmock-dev python3
if ((${#missing[@]} == 0)); then
  echo "hardening deps: all present"
  exit 0
fi
install_missing "hardening deps"
