#!/usr/bin/env bash
# fetch_debian_package.sh PACKAGE DEST: unpacks a Debian package's files into DEST (with
# apt-get download and dpkg-deb -x), once; later calls find DEST/.unpacked and do nothing.
# Tests use it for real files that a package ships, such as an application's language files.
set -euo pipefail
package=$1
dest=$2
[ -f "$dest/.unpacked" ] && exit 0
mkdir -p "$dest"
exec 9>"$dest.lock"
flock 9
[ -f "$dest/.unpacked" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A machine whose package lists were never read finds nothing: read them once and try again.
if ! apt-get download "$package" >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  apt-get download "$package" >/dev/null
fi
dpkg-deb -x ./*.deb "$dest"
touch "$dest/.unpacked"
