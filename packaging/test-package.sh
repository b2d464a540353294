#!/usr/bin/env bash
# test-package.sh BUILD-DIR EXPECTED-VERSION-LINE: builds the Debian package of BUILD-DIR,
# unpacks it into a temporary root and checks that every installed piece is in its place and
# that the unpacked lexifold-cli runs.
set -euo pipefail
build=$1
expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  echo "test-package: cpack failed:"
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/out/*.deb)
[ -f "${debs[0]}" ] || { echo "test-package: cpack made no .deb"; exit 1; }
dpkg-deb --info "${debs[0]}" | grep -E '^ (Package|Version|Depends):'
dpkg -x "${debs[0]}" "$work/root"

status=0
for file in usr/bin/lexifold usr/bin/lexifold-cli usr/share/applications/lexifold.desktop \
  usr/share/icons/hicolor/scalable/apps/lexifold.svg usr/share/man/man1/lexifold-cli.1.gz \
  usr/share/bash-completion/completions/lexifold-cli; do
  [ -f "$work/root/$file" ] || { echo "test-package: /$file is not in the package"; status=1; }
done
zcat "$work/root/usr/share/man/man1/lexifold-cli.1.gz" | grep -q 'set\\-translation' ||
  { echo "test-package: the man page does not list the commands"; status=1; }

version=$("$work/root/usr/bin/lexifold-cli" --version) || { echo "test-package: lexifold-cli --version failed"; status=1; }
if [ "$version" != "$expected" ]; then
  echo "test-package: lexifold-cli --version printed \"$version\", not \"$expected\""
  status=1
fi
((status)) || echo "test-package: ${debs[0]##*/} installs; the unpacked lexifold-cli prints \"$version\""
exit $status
