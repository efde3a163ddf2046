#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With --fuzz: clang as well, which the fuzz targets need (libFuzzer comes with it).
#
# Installing needs root: as another user the script runs apt-get through sudo and says so first;
# without sudo it names the packages and the command to run as root, and fails. When another
# installer (apt, dpkg, an automatic update) holds the package lock, apt-get waits for it up to
# VNT_APT_LOCK_WAIT seconds (300 unless set) and says what it waits for.
set -euo pipefail
pkgs=(g++ cmake ninja-build ccache libfmt-dev libboost-dev libgeos-dev nlohmann-json3-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev python3)
[ "${1:-}" = "--fuzz" ] && pkgs+=(clang)
need=()
for pkg in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
[ ${#need[@]} -eq 0 ] && exit 0

echo "Installing the missing packages: ${need[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "deps.sh: installing packages needs root, and sudo is not installed. As root, run:" >&2
    echo "  apt-get update && apt-get install -y ${need[*]}" >&2
    exit 1
  fi
  echo "Installing packages needs root: running apt-get through sudo (it may ask for your password)."
  SUDO=(sudo)
fi

wait_seconds=${VNT_APT_LOCK_WAIT:-300}
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# The processes that hold a package lock open, as "pid (name)"; empty when none does or fuser is missing.
lock_holders() {
  command -v fuser >/dev/null || return 0
  local pid
  for pid in $("${SUDO[@]}" fuser "${locks[@]}" 2>/dev/null); do
    echo -n "$pid ($(cat /proc/"$pid"/comm 2>/dev/null || echo '?')) "
  done
}

# Runs apt-get; while another installer holds a package lock it waits, saying for whom, up to
# wait_seconds: apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), and a run that fails
# while a lock is held is tried again every 5 seconds until the time is up.
apt() {
  local start=$SECONDS holders
  while true; do
    holders=$(lock_holders)
    if [ -n "$holders" ]; then
      echo "Waiting for another package installer to release the package lock: process ${holders}(up to $((wait_seconds - (SECONDS - start))) s more)" >&2
    fi
    if DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout="$((wait_seconds - (SECONDS - start)))" "$@"; then
      return 0
    fi
    holders=$(lock_holders)
    if [ -n "$holders" ] && [ $((SECONDS - start)) -lt "$wait_seconds" ]; then
      sleep 5
      continue
    fi
    [ -n "$holders" ] && echo "deps.sh: process ${holders}still holds the package lock after ${wait_seconds} s; run this again when it is done." >&2
    return 1
  done
}

echo "(When another installer holds the package lock, apt-get waits for it up to ${wait_seconds} s.)"
apt update -qq
apt install -y -qq "${need[@]}" >/dev/null
