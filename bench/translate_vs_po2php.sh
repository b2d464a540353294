#!/bin/sh
# Times Lexifold's translation of a PHP language file beside Translate Toolkit's po2php
# producing the same translated file, at 10,000 and 50,000 entries.
# Needs: apt-get install translate-toolkit; a build (default build/, or $1).
set -e
build=${1:-build}
bench="$build/bench/bench_translate"
[ -x "$bench" ] || { echo "build bench_translate first ($bench)"; exit 1; }
command -v po2php >/dev/null || { echo "po2php not found: apt-get install translate-toolkit"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 10000 50000; do
    dir="$work/$n"
    echo "== $n entries"
    "$bench" "$dir" "$n"
    php2po -t "$dir/en/lang.php" -i "$dir/de/lang.php" -o "$dir/lang.po" >/dev/null
    start=$(date +%s.%N)
    po2php -t "$dir/en/lang.php" -i "$dir/lang.po" -o "$dir/po2php.php" >/dev/null
    end=$(date +%s.%N)
    echo "po2php: $(echo "($end - $start) * 1000 / 1" | bc) ms"
    if cmp -s "$dir/po2php.php" "$dir/de/lang.php"; then
        echo "po2php result equals the translated copy"
    else
        echo "po2php result differs from the translated copy"
    fi
done
