#!/usr/bin/env bash
# Installs what scripts/install_test.sh needs and a fresh Debian machine may
# lack: the compiler and the static C and C++ runtimes, CMake, make,
# pkg-config, the Debian packaging tools, groff and man. Installs only what is
# missing, so a second run does nothing.
set -euo pipefail

missing=()
need_command() {  # COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
need_command cmake cmake
need_command cpack cmake
need_command g++ g++
need_command make make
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

if ((${#missing[@]} == 0)); then
  exit 0
fi
# Each package once.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "ci_deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
