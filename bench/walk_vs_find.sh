#!/usr/bin/env bash
# Builds a tree of 100,000 files in 5,000 folders (once) and times the folder walk
# with the mask "*.php" beside `find ROOT -name '*.php'` on the same, warm tree.
# Usage: bench/walk_vs_find.sh [BUILD_DIR] [ROOT]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
root="${2:-/tmp/lexifold-walk-tree}"
runs=5

make_tree() {
    echo "building $root: 50 folders of 99 subfolders each, 20 files in every folder"
    rm -rf "$root"
    mkdir -p "$root"
    for t in $(seq -w 0 49); do
        echo "$root/t$t"
        for s in $(seq -w 0 98); do echo "$root/t$t/s$s"; done
    done | xargs mkdir -p
    # A quarter of the files are .php, a few of those written in capitals.
    find "$root" -mindepth 1 -type d | while read -r dir; do
        for i in $(seq -w 0 19); do
            case $((10#$i % 4)) in
                0) [ "$i" = 00 ] && echo "$dir/page$i.PHP" || echo "$dir/page$i.php" ;;
                1) echo "$dir/part$i.inc" ;;
                2) echo "$dir/notes$i.txt" ;;
                3) echo "$dir/script$i.js" ;;
            esac
        done
    done | xargs touch
    touch "$root/.complete"
}

[ -f "$root/.complete" ] || make_tree
folders=$(find "$root" -mindepth 1 -type d | wc -l)
files=$(find "$root" -type f ! -name .complete | wc -l)
echo "tree: $root, $folders folders, $files files"

ms_now() { date +%s%N | cut -c1-13; }

# Prints the best time of $runs runs of find with the given test.
time_find() {
    local test=$1 best="" found ms start
    find "$root" "$test" '*.php' >/dev/null  # warm the cache
    for _ in $(seq $runs); do
        start=$(ms_now)
        found=$(find "$root" "$test" '*.php' | wc -l)
        ms=$(( $(ms_now) - start ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    printf "find %-6s '*.php'          best of %d: %6d ms, %d entries reported\n" "$test" "$runs" "$best" "$found"
}

time_find -name   # the reference figure
time_find -iname  # finds the capitals too, as the mask does

"$build/bench/bench_walk" "$root" '*.php' "$runs"

# The whole Scan command (rows stored) is timed by bench_scan once it exists: it takes the
# same ROOT and prints its own figure in the same form.
if [ -x "$build/bench/bench_scan" ]; then
    "$build/bench/bench_scan" "$root" '*.php' "$runs"
else
    echo "Scan command with rows stored: bench/bench_scan.cpp not written yet"
fi
