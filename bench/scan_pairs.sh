#!/usr/bin/env bash
# The command-line Scan beside `find -name` in alternating pairs, since one run of a 0.15 s
# command moves by a third on a shared machine: each round scans the tree into a fresh store
# with every given lexifold-cli (an older build beside the new one, say), each followed by
# find, and prints the medians, the ratio of the medians and each pair's ratio, with the load.
# The tree is bench/run.sh's scan row (100,000 empty files in 2,000 folders, half `*.php`).
# Usage: bench/scan_pairs.sh TREE ROUNDS CLI [CLI...]     (PIN="0,1": every run on those CPUs)
set -euo pipefail

tree=$1
rounds=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
[ -n "${PIN:-}" ] && pin=(taskset -c "$PIN")

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b - a }'; }
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "%.4f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -a scans finds
find "$tree" -name '*.php' >/dev/null # the tree in the cache, as for every run after
uptime
for ((round = 0; round < rounds; ++round)); do
    i=0
    for cli in "$@"; do
        rm -f "$work/s.db"*
        "$cli" --database "$work/s.db" project add Scan --src "$tree" --mask '*.php' >/dev/null
        start=$(now)
        "${pin[@]}" "$cli" --database "$work/s.db" scan Scan >/dev/null 2>&1
        scans[i]+="$(elapsed "$start" "$(now)") "
        start=$(now)
        "${pin[@]}" find "$tree" -name '*.php' >"$work/find.out"
        finds[i]+="$(elapsed "$start" "$(now)") "
        i=$((i + 1))
    done
done
i=0
for cli in "$@"; do
    scan=$(echo "${scans[i]}" | median)
    peer=$(echo "${finds[i]}" | median)
    pairs=$(paste -d' ' <(echo "${scans[i]}" | tr ' ' '\n' | grep .) <(echo "${finds[i]}" | tr ' ' '\n' | grep .) |
        awk '{ printf "%.2f ", $1 / $2 }')
    printf "%s%s: scan %.3f s, find -name %.3f s, %.2fx (medians of %d); pairs: %s\n" "$cli" \
        "${PIN:+ on CPUs $PIN}" "$scan" "$peer" "$(awk -v s="$scan" -v f="$peer" 'BEGIN { print s / f }')" \
        "$rounds" "$pairs"
    i=$((i + 1))
done
uptime
