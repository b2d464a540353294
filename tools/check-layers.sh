#!/usr/bin/env bash
# Fails when an engine folder reaches the window state, directly or through another header.
# Quoted includes are resolved as the build does: beside the including file, then from core/.
set -euo pipefail
cd "$(dirname "$0")/.."

engines=(core/scan core/regex core/text core/translate core/checks core/memory core/exchange)
forbidden=core/WindowState.h

# "file included-file" pairs, both relative to the repository.
edges=$(
  find core -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while read -r inc; do
        if [ -f "$(dirname "$file")/$inc" ]; then
          echo "$file $(realpath --relative-to=. "$(dirname "$file")/$inc")"
        elif [ -f "core/$inc" ]; then
          echo "$file core/$inc"
        fi
      done
  done
)

# Every file that reaches the forbidden header, found by widening the set until it stops growing.
declare -A reaches=([$forbidden]=1)
declare -A via=()
grown=1
while ((grown)); do
  grown=0
  while read -r file inc; do
    if [ -n "${reaches[$inc]:-}" ] && [ -z "${reaches[$file]:-}" ]; then
      reaches[$file]=1
      via[$file]=$inc
      grown=1
    fi
  done <<<"$edges"
done

status=0
for folder in "${engines[@]}"; do
  for file in $(printf '%s\n' "${!reaches[@]}" | sort); do
    [[ $file == "$folder"/* ]] || continue
    chain=$file
    at=$file
    while [ -n "${via[$at]:-}" ]; do at=${via[$at]}; chain+=" -> $at"; done
    echo "check-layers: $chain (the engine folders must not include ${forbidden#core/})"
    status=1
  done
done
((status)) || echo "check-layers: the engine folders ${engines[*]} do not include ${forbidden#core/}"
exit $status
