#!/usr/bin/env bash
# Installs what scripts/install_test.sh needs and a fresh Debian machine may
# lack: the compiler and the static C and C++ runtimes, CMake, make,
# pkg-config, the Debian packaging tools, groff and man. Installs only what is
# missing, so a second run does nothing.
set -euo pipefail
source "$(dirname "$0")/install_missing.sh"

need_command cmake cmake
need_command cpack cmake
need_command g++ g++
need_command make make
need_command python3 python3  # scripts/single_header.py, which makes the single headers
need_command pkg-config pkgconf
need_command dpkg-deb dpkg
need_command ar binutils
need_command gzip gzip
need_command groff groff-base
need_command man man-db

# The static runtimes: libc.a and libstdc++.a.
if command -v g++ >/dev/null 2>&1; then
  [[ -f "$(g++ -print-file-name=libc.a)" ]] || missing+=(libc6-dev)
  [[ -f "$(g++ -print-file-name=libstdc++.a)" ]] || missing+=("libstdc++-$(g++ -dumpversion | cut -d. -f1)-dev")
fi

install_missing ci_deps
