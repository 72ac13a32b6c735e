#!/usr/bin/env bash
# Installs, from Debian's packages, what the hardening jobs need and a fresh
# machine may lack: clang 14 with its libFuzzer and sanitizer runtimes
# (scripts/fuzz.sh), clang-tidy 14 and cppcheck (scripts/static_analysis.sh),
# and the build and GoogleTest packages they all configure against.
# Idempotent: installs nothing, and updates no package list, when all is there.
set -euo pipefail

packages=(cmake g++ clang-14 libclang-rt-14-dev clang-tidy-14 cppcheck libgtest-dev libgmock-dev python3)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if (( ${#missing[@]} == 0 )); then
  echo "hardening deps: all present"
  exit 0
fi

echo "hardening deps: installing ${missing[*]}"
sudo=()
if (( EUID != 0 )); then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
