#!/usr/bin/env bash
# Installs what scripts/test_windows.sh needs and a Debian machine may lack:
# the MinGW-w64 cross compilers (the -posix flavour, for std::thread in
# GoogleTest), wine to run the programs, and GoogleTest's sources to build it
# with those compilers. Installs only what is missing.
set -euo pipefail

missing=()
need_command() {  # COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
need_command cmake cmake
need_command cpack cmake
need_command make make
need_command python3 python3
need_command x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need_command x86_64-w64-mingw32-objdump binutils-mingw-w64-x86-64
need_command wine wine
# Debian keeps wine64 and wineserver out of PATH.
[[ -x /usr/lib/wine/wine64 ]] || command -v wine64 >/dev/null 2>&1 || missing+=(wine64)
[[ -f /usr/src/googletest/CMakeLists.txt ]] || missing+=(googletest)

if ((${#missing[@]} == 0)); then
  exit 0
fi
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "windows_deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
