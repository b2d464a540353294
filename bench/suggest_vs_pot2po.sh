#!/usr/bin/env bash
# Fuzzy auto-translate beside Translate Toolkit's pot2po with the same memory: both fill
# PHRASES untranslated phrases from a memory of MEMORY translated rows at 80 or more.
# Usage: bench/suggest_vs_pot2po.sh BUILD-DIR [MEMORY] [PHRASES]   (defaults 20000 and 1000;
# pot2po's matcher is slow enough that the full-size run is left to bench_suggest alone)
set -euo pipefail
build=${1:?usage: bench/suggest_vs_pot2po.sh BUILD-DIR [MEMORY] [PHRASES]}
memory=${2:-20000}
phrases=${3:-1000}
command -v pot2po >/dev/null || { echo "pot2po is missing: apt-get install translate-toolkit" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=$("$build/bench/bench_suggest" "$memory" "$phrases" --write-po "$work")
echo "$ours"
lexifold=$(sed -n 's/^auto-translate --fuzzy 80 of [0-9]* phrases: \([0-9.]*\) s.*/\1/p' <<<"$ours")

# pot2po merges into an earlier translation: an empty one, so that only the memory fills.
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n' >"$work/empty.po"
start=$(date +%s.%N)
pot2po --progress=none --tm="$work/memory.po" -s 80 -t "$work/empty.po" -i "$work/phrases.pot" -o "$work/out.po"
peer=$(echo "$(date +%s.%N) - $start" | bc)
filled=$(grep -c '^#, fuzzy' "$work/out.po" || true)
printf 'pot2po --tm -s 80 of %s phrases: %.2f s (%s fuzzy)\n' "$phrases" "$peer" "$filled"
printf 'ratio lexifold : pot2po = %.3f\n' "$(echo "$lexifold / $peer" | bc -l)"
