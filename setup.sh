#!/usr/bin/env bash
# Lexifold set-up: installs the Debian packages that are missing, builds, then starts the
# program ("run", the default), runs every test ("test"), or runs every test once more in a
# build under AddressSanitizer and UndefinedBehaviorSanitizer ("sanitize", in build-sanitize/).
# Finds everything in place and built: does nothing but start.
# LEXIFOLD_CMAKE_OPTIONS adds configure options, e.g. "-DLEXIFOLD_WERROR=ON" as CI does.
set -euo pipefail
cd "$(dirname "$0")"

# One package a line, so that additions merge cleanly.
packages=(
  cmake
  ninja-build
  g++
  pkg-config
  qt6-base-dev
  libqt6sql6-sqlite
  libqt6sql6-psql
  postgresql
  libpcre2-dev
  libsqlite3-dev
  xvfb
  xauth
  x11-utils
  clang-format
  help2man
  dpkg-dev
  gettext
  translate-toolkit
  php-cli
  libxml2-utils
  qt6-tools-dev
  qt6-l10n-tools
)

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

# build DIR [CMAKE-OPTIONS...]: configures DIR once (again when LEXIFOLD_CMAKE_OPTIONS is set).
build() {
  local dir=$1
  shift
  local extra=()
  read -r -a extra <<<"${LEXIFOLD_CMAKE_OPTIONS:-}"
  if [ ! -f "$dir/build.ninja" ] || ((${#extra[@]})); then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" "${extra[@]}" >/dev/null
  fi
  cmake --build "$dir"
}

mode=${1:-run}
[ $# -gt 0 ] && shift
case "$mode" in
  run)
    install_missing
    build build
    exec build/app/lexifold "$@"
    ;;
  test)
    install_missing
    build build
    cd build
    QT_QPA_PLATFORM=offscreen exec ctest --output-on-failure -j "$(nproc)" "$@"
    ;;
  sanitize)
    install_missing
    # Without optimisation: it builds sooner, and the tests are quick either way.
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DLEXIFOLD_SANITIZE=ON
    cd build-sanitize
    export UBSAN_OPTIONS=print_stacktrace=1
    QT_QPA_PLATFORM=offscreen exec ctest --output-on-failure -j "$(nproc)" "$@"
    ;;
  *)
    echo "usage: ./setup.sh [run [--database FILE] | test | sanitize]" >&2
    exit 2
    ;;
esac
