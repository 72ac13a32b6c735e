# Sourced by the scripts that install what a fresh Debian machine lacks:
# each names what it needs with need_command and need_package, then calls
# install_missing. Only what is missing is installed, so a second run updates
# no package list and installs nothing.

missing=()

# need_command COMMAND PACKAGE: PACKAGE is missing unless COMMAND is on PATH.
need_command() {
  command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}

# need_package PACKAGE...: each is missing unless dpkg has it installed. Off
# Debian nothing can be told, and nothing is counted missing.
need_package() {
  command -v dpkg-query >/dev/null 2>&1 || return 0
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
}

# install_missing LABEL: installs what was counted missing, each package once,
# through apt-get, with sudo unless already root; LABEL starts its messages.
install_missing() {
  local label=$1
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "$label: missing ${missing[*]}; there is no apt-get here to install them" >&2
    return 1
  fi
  local sudo=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$label: missing ${missing[*]}; run as root, or install sudo, to have them installed" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "$label: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
