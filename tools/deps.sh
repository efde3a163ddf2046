#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With --fuzz: clang as well, which the fuzz targets need (libFuzzer comes with it).
set -euo pipefail
pkgs=(g++ cmake ninja-build ccache libfmt-dev libboost-dev nlohmann-json3-dev libsimdjson-dev libgtest-dev libgmock-dev libbenchmark-dev)
[ "${1:-}" = "--fuzz" ] && pkgs+=(clang)
need=()
for pkg in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
