#!/usr/bin/env bash
# Times the expression engine beside `grep -P -o` on the same generated script file.
# Usage: bench/regex_vs_grep.sh [BUILD_DIR] [MEGABYTES] [RUNS]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
cmake --build "$build" --target bench_regex >/dev/null
"$build/bench/bench_regex" "${2:-8}" "${3:-5}"
