#!/usr/bin/env bash
# Lexifold set-up: installs the Debian packages that are missing, builds, then starts the
# program ("run", the default) or runs every test ("test"). Finds everything in place and
# built: does nothing but start.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libpcre2-dev xvfb xauth x11-utils gettext translate-toolkit libxml2-utils)

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "setup: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build() {
  [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build
}

mode=${1:-run}
[ $# -gt 0 ] && shift
case "$mode" in
  run)
    install_missing
    build
    exec build/app/lexifold "$@"
    ;;
  test)
    install_missing
    build
    cd build
    QT_QPA_PLATFORM=offscreen exec ctest --output-on-failure -j "$(nproc)" "$@"
    ;;
  *)
    echo "usage: ./setup.sh [run [--database FILE] | test]" >&2
    exit 2
    ;;
esac
